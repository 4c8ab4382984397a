// Real text without a GL context: UTF-8 mapped to the font's code page,
// word wrap in a region and line alignment, read from the traced glyphs in
// classic cells of 12 px and from fontMeasureString.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "trace_quads.h"

namespace {

using gridfont_support::Placed;
using gridfont_support::placedOf;
using gridfont_support::row;

// The helpers are static and return plain values, so the tests compare whole glyph lists, code and
// position together, with one EXPECT_EQ.
class TextTest : public gridfont_support::TracedLayoutTest {
protected:

    // The glyphs drawing `text` (through "%s") places, with `style` set first.
    static std::vector<Placed> draw(int x, int y, const std::string &text, void (*style)() = nullptr) {
        // The style has to be set before the draw because it lasts for one draw only, and it is
        // set before the trace opens so that only the draw's own calls are read back.
        if (style) style();
        gltrace::Scope trace(false);
        // The text goes in as an argument, so a percent sign in it is not taken for a format,
        // while backslash markup in it still takes effect.
        fontDrawString(x, y, "%s", text.c_str());
        return placedOf(gltrace::calls());
    }
    // Gives the codes in drawing order without their positions. Bold draws its glyph twice, so one
    // bold letter gives two equal codes.
    static std::vector<int> codes(const std::string &text) {
        std::vector<int> out;
        for (const Placed &p : draw(0, 0, text)) out.push_back(p.code);
        return out;
    }
};

std::vector<int> bytes(const std::string &s) {
    std::vector<int> out;
    // Going through unsigned char keeps bytes from 0x80 up positive: where char is signed, 0xE9
    // would otherwise arrive as -23 and match no code.
    for (unsigned char c : s) out.push_back(c);
    return out;
}

TEST_F(TextTest, Utf8IsDrawnAsTheCodePagesCodes) {
    struct Case {
        const char *name;
        int encoding;
        std::string text;
        std::vector<int> codes;
    };
    // A literal split in two, as in "\xB0" "C", ends the hex escape, which would otherwise take
    // the C as a further digit. Among the ill-formed texts, ED may be followed only by 80 to 9F,
    // so in ED A0 80 no byte joins another and three replacements come out; E2 82 is a valid start
    // that merely lacks its third byte, so it gives one.
    const Case cases[] = {
        {"bytes: every byte a code", GRIDFONT_TEXT_BYTES, "caf\xC3\xA9", {'c', 'a', 'f', 0xC3, 0xA9}},
        {"latin-1", GRIDFONT_TEXT_UTF8_LATIN1, "caf\xC3\xA9 21\xC2\xB0" "C", bytes("caf\xE9 21\xB0" "C")},
        {"latin-1 lacks the euro", GRIDFONT_TEXT_UTF8_LATIN1, "\xE2\x82\xAC", {'?'}},
        {"cp1252 has it", GRIDFONT_TEXT_UTF8_CP1252, "5\xE2\x82\xAC", {'5', 0x80}},
        {"cp437: accents and blocks", GRIDFONT_TEXT_UTF8_CP437, "\xC3\xA9\xE2\x96\x88", {0x82, 0xDB}},
        {"cp437: its symbols on control codes are glyphs", GRIDFONT_TEXT_UTF8_CP437,
         "\xE2\x98\xBA\xE2\x97\x8B\xE2\x97\x99", {0x01, 0x09, 0x0A}},
        {"a control character no code page shows", GRIDFONT_TEXT_UTF8_CP437, "a\rb", {'a', '?', 'b'}},
        {"four bytes, beyond every code page", GRIDFONT_TEXT_UTF8_LATIN1, "\xF0\x9F\x98\x80!", {'?', '!'}},
        // Ill-formed: one replacement per maximal subpart.
        {"overlong lead", GRIDFONT_TEXT_UTF8_LATIN1, "\xC0\xAF", {'?', '?'}},
        {"surrogate", GRIDFONT_TEXT_UTF8_LATIN1, "\xED\xA0\x80", {'?', '?', '?'}},
        {"cut by the end", GRIDFONT_TEXT_UTF8_LATIN1, "x\xE2\x82", {'x', '?'}},
        {"cut by the next character", GRIDFONT_TEXT_UTF8_LATIN1, "\xE2\x82" "A", {'?', 'A'}},
        {"stray continuation", GRIDFONT_TEXT_UTF8_LATIN1, "a\x80" "b", {'a', '?', 'b'}},
        {"past U+10FFFF", GRIDFONT_TEXT_UTF8_LATIN1, "\xF4\x90\x80\x80", {'?', '?', '?', '?'}},
        {"bytes that never start one", GRIDFONT_TEXT_UTF8_LATIN1, "\xFF\xF5", {'?', '?'}},
        {"markup reads the same", GRIDFONT_TEXT_UTF8_LATIN1, "\\b+\xC3\xA9", {0xE9, 0xE9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The encoding outlives a draw, so each case sets its own instead of relying on the one
        // before.
        fontTextEncoding(c.encoding);
        EXPECT_EQ(codes(c.text), c.codes);
    }
}

TEST_F(TextTest, OnlyTabAndNewlineAreControls) {
    fontTextEncoding(GRIDFONT_TEXT_UTF8_CP437);
    // The tab after 'a' takes 'b' to x 72, six cells from the line's start, and the newline goes
    // down one 12 px line to y 88. The circle becomes code 0x09, the same number as a tab, yet it
    // must fill the one cell at x 12: controls are recognised in the text, not in the mapped
    // codes.
    EXPECT_EQ(draw(0, 100, "a\tb\nc\xE2\x97\x8B"),
              (std::vector<Placed>{{'a', 0, 100}, {'b', 72, 100}, {'c', 0, 88}, {0x09, 12, 88}}));
    // Measuring reads the text the same way: one cell for a two-byte letter.
    int w = 0, h = 0;
    fontMeasureString(&w, &h, "%s", "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(w, 24);
    fontTextEncoding(GRIDFONT_TEXT_BYTES);
    fontMeasureString(&w, &h, "%s", "\xC3\xA9\xC3\xA9");
    // Read as bytes, the same four bytes are four codes of 12 px each, against two letters and 24
    // px above.
    EXPECT_EQ(w, 48);
}

TEST_F(TextTest, EncodingIsASettingAndUnknownOnesAreIgnored) {
    fontTextEncoding(GRIDFONT_TEXT_UTF8_LATIN1);
    fontTextEncoding(4);
    fontTextEncoding(-1);
    fontReset();
    // Drawn only for its side effect: a draw ends the one-call styles, and the encoding has to
    // survive that as well as the reset.
    draw(0, 0, "x");
    EXPECT_EQ(codes("\xC3\xA9"), std::vector<int>{0xE9});
}

// The 1022-byte limit can cut a character: its first byte is one '?'.
TEST_F(TextTest, TextLimitCutsACharacterToOneReplacement) {
    fontTextEncoding(GRIDFONT_TEXT_UTF8_LATIN1);
    // 1021 letters and a two-byte character make 1023 bytes, one over the limit, so C3 stays and
    // its continuation A9 is cut off.
    const std::string text = std::string(1021, 'a') + "\xC3\xA9";
    int w = 0;
    fontMeasureString(&w, nullptr, "%s", text.c_str());
    EXPECT_EQ(w, 1022 * 12);
    // The same 1022 bytes walked without a right limit: the last glyph.
    gltrace::Scope trace(false);
    // The text is cut by hand here. The line is 12264 px long, so a right limit would end the walk
    // before the last glyph is reached.
    fontWalkString(text.substr(0, 1022).c_str(), 0, 0, nullptr);
    const std::vector<Placed> glyphs = placedOf(gltrace::calls());
    ASSERT_EQ(glyphs.size(), 1022u);
    EXPECT_EQ(glyphs.back().code, '?');
}

// One layout to check: the style is set, the text is drawn at x, y and the glyphs must match in
// drawing order. Cases with a region pass 0, 0, since their lines start from the region's corner.
struct LayoutCase {
    const char *name;
    void (*style)();
    int x, y;
    std::string text;
    std::vector<Placed> glyphs;
};

// A region 50 px wide (four 12-px cells fit) and 48 high, top-left (10, 100):
// lines at y 88, 76, 64 and 52.
void wrapIn50() {
    fontRegion(10, 100, 50, 48);
    fontWrapWords();
}
// The same region moved to x 0, so that with a right limit of 5 the first cell of a line is drawn
// and the second, at 12, is not.
void wrapAt0() {
    fontRegion(0, 100, 50, 48);
    fontWrapWords();
}
// Two cells take 24 of the 50 px, which leaves 13 on either side, so such a line starts at x 23.
void centreIn50() {
    wrapIn50();
    fontAlign(GRIDFONT_ALIGN_CENTER);
}

// The first line of a region stands one cell below its top, at 100 - 12 = 88. "ab cd" needs 60 px
// and so breaks in a width of 50. Bold places each glyph again 1 px to the right without widening
// its cell. For right alignment at x 200, "a", tab and "b" take 84 px and start at 116; trailing
// spaces are not counted but still drawn, so "ab" with two spaces starts at 76 and runs past x
// 100.
const LayoutCase kLayout[] = {
    {"words that fit stay, the next goes down", wrapIn50, 0, 0, "ab cd efgh",
     row("ab", 10, 88) + row("cd", 10, 76) + row("efgh", 10, 64)},
    {"a word wider than the region breaks between characters", wrapIn50, 0, 0, "abcdefghij",
     row("abcd", 10, 88) + row("efgh", 10, 76) + row("ij", 10, 64)},
    {"a long word starts a line of its own first", wrapIn50, 0, 0, "ab abcdefgh",
     row("ab", 10, 88) + row("abcd", 10, 76) + row("efgh", 10, 64)},
    {"the spaces at a break take no room on either line", wrapIn50, 0, 0, "ab     cd",
     row("ab", 10, 88) + row("cd", 10, 76)},
    {"spaces that fit are drawn", wrapIn50, 0, 0, "a b", row("a b", 10, 88)},
    {"a newline starts at the region's left edge", wrapIn50, 0, 0, "ab\ncd", row("ab", 10, 88) + row("cd", 10, 76)},
    {"markup inside a word goes with it", wrapIn50, 0, 0, "ab cd\\b+ef",
     row("ab", 10, 88) + std::vector<Placed>{{'c', 10, 76}, {'d', 22, 76}, {'e', 34, 76}, {'e', 35, 76},
                                              {'f', 46, 76}, {'f', 47, 76}}},
    {"the region's bottom still ends the text", wrapIn50, 0, 0, "a b c d e f g h i j",
     row("a b", 10, 88) + row("c d", 10, 76) + row("e f", 10, 64) + row("g h", 10, 52)},
    {"without word wrap the region wraps at characters", [] { fontRegion(10, 100, 50, 48); }, 0, 0,
     "ab cd", row("ab c", 10, 88) + row("d", 10, 76)},
    {"word wrap outside a region changes nothing", [] { fontWrapWords(); }, 5, 200, "ab cd\nef",
     row("ab cd", 5, 200) + row("ef", 5, 188)},
    {"centred on x, line by line", [] { fontAlign(GRIDFONT_ALIGN_CENTER); }, 100, 200, "ab\ncde",
     row("ab", 88, 200) + row("cde", 82, 188)},
    {"centred: the left edge at x - w/2", [] { fontAlign(GRIDFONT_ALIGN_CENTER); }, 100, 200, "a",
     row("a", 94, 200)},
    {"right-aligned: trailing spaces are left out of the width", [] { fontAlign(GRIDFONT_ALIGN_RIGHT); }, 100,
     200, "ab  \nc", row("ab  ", 76, 200) + row("c", 88, 188)},
    {"tabs and markup count as laid out", [] { fontAlign(GRIDFONT_ALIGN_RIGHT); }, 200, 200, "\\b+a\tb",
     std::vector<Placed>{{'a', 116, 200}, {'a', 117, 200}, {'b', 188, 200}, {'b', 189, 200}}},
    {"centred in a region, wrapped at words", centreIn50, 0, 0, "ab cd", row("ab", 23, 88) + row("cd", 23, 76)},
    {"right in a region", [] {
         // The right edge is 10 + 50 = 60, so lines of four, two and one cells start at 12, 36 and
         // 48.
         fontRegion(10, 100, 50, 48);
         fontAlign(GRIDFONT_ALIGN_RIGHT);
     }, 0, 0, "abcdef\ng", row("abcd", 12, 88) + row("ef", 36, 76) + row("g", 48, 64)},
};

TEST_F(TextTest, WordWrapAndAlignmentPlaceTheCells) {
    for (const LayoutCase &c : kLayout) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw(c.x, c.y, c.text, c.style), c.glyphs);
        // The style lasted one call.
        EXPECT_EQ(draw(c.x, c.y, "ab"), row("ab", c.x, c.y));
    }
}

// The right limit ends the walk before any item beyond it, a newline
// included, in every line style: word wrap and alignment move no glyph past
// it, and word wrap of a text without spaces changes nothing.
TEST_F(TextTest, RightLimitHoldsInEveryLineStyle) {
    // What counts is where the pen stands at the newline. Right-aligned at x 6 it stands at 6,
    // beyond the limit of 5, and 'b' is lost; at x 5 it stands on the limit and the next line is
    // drawn.
    const LayoutCase cases[] = {
        {"region", [] { fontRegion(0, 100, 50, 48); }, 0, 0, "a\nb", row("a", 0, 88)},
        {"region, word wrap", wrapAt0, 0, 0, "a\nb", row("a", 0, 88)},
        {"region, word wrap, two words", wrapAt0, 0, 0, "ab cd", row("a", 0, 88)},
        {"right-aligned: the newline stands beyond the limit", [] { fontAlign(GRIDFONT_ALIGN_RIGHT); }, 6, 200,
         "a\nb", row("a", -6, 200)},
        {"right-aligned: the newline stands at the limit", [] { fontAlign(GRIDFONT_ALIGN_RIGHT); }, 5, 200, "a\nb",
         row("a", -7, 200) + row("b", -7, 188)},
        {"centred in a region", [] {
             // One 12 px cell in 14 px leaves 1 px on each side, so 'a' is drawn at x 1 and the
             // newline stands at 13.
             fontRegion(0, 100, 14, 48);
             fontAlign(GRIDFONT_ALIGN_CENTER);
         }, 0, 0, "a\nb", row("a", 1, 88)},
    };
    // A viewport 5 px wide sets the right limit for all the cases below.
    gltrace::setAnswer(GL_VIEWPORT, {0, 0, 5, 480});
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw(c.x, c.y, c.text, c.style), c.glyphs);
    }
}

// Measuring lays aligned lines out as drawing does: the box starts at the
// leftmost line.
TEST_F(TextTest, MeasuringFollowsTheLineStyle) {
    int w = 0, h = 0;
    // Centred lines reach to both sides of x: the two cells span -12 to 12 and the four span -24
    // to 24, so the box is 48 wide.
    fontAlign(GRIDFONT_ALIGN_CENTER);
    fontMeasureString(&w, &h, "ab\ncdef");
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 24);
    // Clears the centring, so that the second measurement depends on the region and word wrap
    // alone: three lines, the widest of four cells, give 48 by 36.
    fontReset();
    wrapIn50();
    fontMeasureString(&w, &h, "ab cd efgh");
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 36);
}

}  // namespace
