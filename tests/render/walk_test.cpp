// The walk, the scissor helpers and the character counter without a GL
// context: GL answers come from the tracer's presets, and the trace is the
// only output.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>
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
using gridfont_support::scissorsOf;
using Box = std::array<int, 4>;

using WalkTest = gridfont_support::TracedLayoutTest;

// The box follows from the six arguments: width is length * size * tabFactor, height is (newlines
// + 1) * size, and the bottom drops newlines * size below y. The first row gives 5 * 12 = 60 wide,
// 2 * 12 = 24 high and 200 - 12 = 188. With INT_MAX newlines of size 2 the height saturates, while
// the bottom is 0 - (2^32 - 2), which wraps to 2.
TEST_F(WalkTest, ScissorNormalOnItsOwnIsThePlainCellBox) {
    struct Case {
        int x, y, tabFactor, newlines, size, length;
        Box box;
    } cases[] = {
        {100, 200, 1, 1, 12, 5, {100, 188, 60, 24}},
        {0, 0, 4, 0, 12, 3, {0, 0, 144, 12}},
        {0, 0, 8, 0, 12, 4, {0, 0, 384, 12}},
        {5, 5, 1, 0, 12, 0, {5, 5, 0, 12}},
        // Sizes saturate rather than wrap negative; the bottom wraps.
        {0, 0, 8, 0, 1 << 20, 1 << 20, {0, 0, INT_MAX, 1 << 20}},
        {0, 0, 1, INT_MAX, 2, 1, {0, 2, 2, INT_MAX}},
        {7, 0, INT_MAX, 0, INT_MAX, INT_MAX, {7, 0, INT_MAX, INT_MAX}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "fontScissorNormal(" << c.x << ", " << c.y << ", " << c.tabFactor
                                        << ", " << c.newlines << ", " << c.size << ", " << c.length << ")");
        // False records the calls without forwarding them to GL, since these tests have no
        // context.
        gltrace::Scope trace(false);
        fontScissorNormal(c.x, c.y, c.tabFactor, c.newlines, c.size, c.length);
        EXPECT_EQ(scissorsOf(gltrace::calls()), std::vector<Box>{c.box});
        // The box must come from the arguments alone: any further GL call in the trace fails the
        // case.
        EXPECT_EQ(gltrace::calls().size(), 1u);
    }
}

// The region's y is its top edge while glScissor wants the bottom one, so 100 - 40 gives 60.
TEST_F(WalkTest, ScissorTextRegionOnItsOwnIsTheRegion) {
    fontRegion(10, 100, 50, 40);
    gltrace::Scope trace(false);
    fontScissorTextRegion();
    EXPECT_EQ(scissorsOf(gltrace::calls()), std::vector<Box>({{10, 60, 50, 40}}));
}

// fontWalkString's pen is relative to the viewport; its boxes are window
// coordinates and its right limit is the viewport's width.
TEST_F(WalkTest, WalkPutsBoxesInWindowCoordinates) {
    // A non-zero origin tells the two coordinate systems apart: the box shifts by 100 on both axes
    // and the glyph vertices do not. The box is 2 * 12 + 10 = 34 wide and 12 + 1 = 13 high.
    const int viewport[4] = {100, 100, 200, 150};
    {
        gltrace::Scope trace(false);
        fontWalkString("ab", 5, 6, viewport);
        EXPECT_EQ(scissorsOf(gltrace::calls()), std::vector<Box>({{105, 106, 34, 13}}));
        EXPECT_EQ(placedOf(gltrace::calls()), row("ab", 5, 6));
    }
    // Set only after the first walk, which needs to run without a region. From here the region
    // replaces the pen passed in: glyphs start at its left edge, one line below its top (100 - 12
    // = 88), and the box is the region moved by the viewport origin, with its bottom at 100 + 100
    // - 40 = 160.
    fontRegion(10, 100, 50, 40);
    {
        gltrace::Scope trace(false);
        fontWalkString("ab", 5, 6, viewport);
        EXPECT_EQ(scissorsOf(gltrace::calls()), std::vector<Box>({{110, 160, 50, 40}}));
        EXPECT_EQ(placedOf(gltrace::calls()), row("ab", 10, 88));
    }
}

TEST_F(WalkTest, RightLimitIsTheViewportWidth) {
    // The x origin of 100 makes a wrong limit visible. Measured against the right edge at 300, all
    // twenty letters would fit, the last at 228; against the width of 200, 'r' at 204 is already
    // out.
    const int viewport[4] = {100, 0, 200, 150};
    gltrace::Scope trace(false);
    fontWalkString("abcdefghijklmnopqrst", 0, 0, viewport);
    // 192 is the last pen x within 200.
    EXPECT_EQ(placedOf(gltrace::calls()), row("abcdefghijklmnopq", 0, 0));
}

TEST_F(WalkTest, NullTextWalksAnEmptyText) {
    const int viewport[4] = {0, 0, 640, 480};
    gltrace::Scope trace(false);
    fontWalkString(nullptr, 5, 5, viewport);
    // No characters still leave the 10 units of extra width and one line of height, so the box is
    // never empty here.
    EXPECT_EQ(scissorsOf(gltrace::calls()), std::vector<Box>({{5, 5, 10, 13}}));
    EXPECT_EQ(gltrace::calls().size(), 1u) << gltrace::format();
}

TEST_F(WalkTest, NullFormatDrawsNothingButRunsTheFrame) {
    const char *none = nullptr;
    {
        gltrace::Scope trace(false);
        fontDrawString(5, 5, "%s", "");
    }
    // Copied before the next trace starts, as the reference that the null format has to match call
    // for call.
    const std::vector<std::string> emptyText = gltrace::lines();
    // Gives the second draw a style to reset; with no glyphs to shade it must not change the
    // trace.
    fontShadow();
    {
        gltrace::Scope trace(false);
        fontDrawString(5, 5, none);
    }
    EXPECT_EQ(gltrace::lines(), emptyText);
    EXPECT_EQ(gltrace::countOf("glBegin"), 0u);
    EXPECT_EQ(gltrace::countOf("glPushMatrix"), 2u);
    EXPECT_EQ(gltrace::countOf("glPopMatrix"), 2u);
    EXPECT_EQ(font.shadow, 0);  // the style was reset all the same
}

// The character is compared as one byte: 266 is 256 + 10 and so counts newlines, and -23 has the
// low byte 0xE9, the same as 233. Searching for 0 finds nothing because the terminator is not part
// of the text.
TEST_F(WalkTest, GetCharHitsCountsBytes) {
    struct Case {
        const char *text;
        int c;
        int hits;
    } cases[] = {
        {"", '\n', 0},
        {"a\nb\n\n", '\n', 3},
        {"a\nb\n", 0, 0},
        {"a\nb\n", 266, 2},  // only the low 8 bits count
        {"a\tb", '\t', 1},
        {"\xe9x\xe9", 233, 2},
        {"\xe9x\xe9", -23, 2},  // 0xE9 arriving sign-extended
        {"abc", 'd', 0},
        {nullptr, 'a', 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << (c.text ? c.text : "(null)") << " c " << c.c);
        EXPECT_EQ(fontGetCharHits(c.text, c.c), c.hits);
    }
}

// Texts that end inside or right after a token, each in a heap block of
// exactly its size: AddressSanitizer catches a walk that steps past the NUL.
TEST_F(WalkTest, WalkStopsAtTheTerminator) {
    // An unfinished or unsigned token is not handled uniformly: "\b" and "\i" without a sign are
    // drawn as they stand, whereas an unclosed "\c(" or "\a(" swallows the rest of the text. A
    // lone backslash at the end draws nothing, and a double one draws a single backslash.
    struct Case {
        const char *text;
        std::vector<Placed> glyphs;
    } cases[] = {
        {"a\\", row("a", 0, 0)},
        {"a\\b", row("a\\b", 0, 0)},
        {"a\\i", row("a\\i", 0, 0)},
        {"a\\c(1 2 3", row("a", 0, 0)},
        {"a\\a(1 2 3 4", row("a", 0, 0)},
        {"a\\c(1 2 3)", row("a", 0, 0)},
        {"a\\b+", row("a", 0, 0)},
        {"\\\\", row("\\", 0, 0)},
    };
    const int viewport[4] = {0, 0, 640, 480};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string s(c.text);
        // The string's own storage may extend past the NUL and hide an overrun, so the text is
        // copied into a block with no spare byte.
        std::unique_ptr<char[]> exact(new char[s.size() + 1]);
        std::memcpy(exact.get(), s.c_str(), s.size() + 1);
        // Drops any style set by an earlier text, such as the bold of "\b+", which would add a
        // second quad per glyph.
        fontReset();
        gltrace::Scope trace(false);
        fontWalkString(exact.get(), 0, 0, viewport);
        EXPECT_EQ(placedOf(gltrace::calls()), c.glyphs);
    }
}

// Pen and box arithmetic that leaves the int range wraps as two's complement.
TEST_F(WalkTest, PositionsNearTheIntLimitsWrap) {
    // Worked wraps: INT_MAX - 5 + 100 becomes INT_MIN + 94, and INT_MIN + 5 - 12 becomes INT_MAX -
    // 6. With an advance of INT_MIN the third pen is twice INT_MIN, which is 0 again. Bold shows
    // as a second quad one unit to the right.
    struct Case {
        const char *name;
        int size;
        Box viewport;
        int x, y;
        const char *text;
        std::vector<Placed> glyphs;
        std::vector<Box> boxes;  // empty: not checked
    } cases[] = {
        {"start beyond the right limit", 12, {0, 0, 640, 480}, INT_MAX - 5, 0, "ab", {}, {{INT_MAX - 5, 0, 34, 13}}},
        {"box origin wraps", 12, {100, 100, 640, 480}, INT_MAX - 5, 0, "ab", {}, {{INT_MIN + 94, 100, 34, 13}}},
        {"newline below INT_MIN", 12, {0, 0, 640, 480}, 0, INT_MIN + 5, "a\nb",
         {{'a', 0, INT_MIN + 5}, {'b', 0, INT_MAX - 6}}, {{0, INT_MAX - 6, 46, 25}}},
        {"token moves the pen below INT_MIN and back", 12, {0, 0, 640, 480}, INT_MIN, 0, "\\b+a",
         {{'a', INT_MIN, 0}, {'a', INT_MIN + 1, 0}}, {}},
        {"advance of INT_MIN", INT_MIN, {0, 0, 640, 480}, 0, 0, "abc", {{'a', 0, 0}, {'b', INT_MIN, 0}, {'c', 0, 0}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // fontDrawString takes no viewport argument, so the preset answer has to be in place
        // before the draw.
        gltrace::setAnswer(GL_VIEWPORT, {c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]});
        fontSize(c.size);
        gltrace::Scope trace(false);
        fontDrawString(c.x, c.y, "%s", c.text);
        EXPECT_EQ(placedOf(gltrace::calls()), c.glyphs);
        if (!c.boxes.empty()) {
            EXPECT_EQ(scissorsOf(gltrace::calls()), c.boxes);
        }
    }
}

// Every combination of extreme sizes, positions, regions and viewports is
// walked; the sanitizer builds catch any overflow that is not a wrap, and
// the walk always sets exactly one box and closes every quad.
TEST_F(WalkTest, ExtremeArgumentsAreDefined) {
    const int values[] = {INT_MIN, -13, 0, 12, INT_MAX - 5, INT_MAX};
    const int sizes[] = {INT_MIN, -12, 0, 1, 12, 1 << 20, INT_MAX};
    const std::array<int, 4> regions[] = {
        {0, 0, 0, 0},  // no region
        {10, 100, 50, 40},
        {0, INT_MIN + 5, 50, 40},
        {INT_MAX - 5, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {-50, 20, INT_MAX, 1},
    };
    const int viewports[][4] = {{0, 0, 640, 480}, {INT_MAX, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MAX, INT_MIN, 0}};
    // The second text mixes valid tokens, a bare "\q" and an unclosed colour whose first number
    // does not fit in 32 bits; the third pairs a long line with a line of tabs, whose advances add
    // up fastest.
    const std::string texts[] = {
        "ab\ncd",
        "a\t\tb\\b+c\\i+\\c(1 2 3)d\\q\\a(1 2 3 4)e\\c(99999999999 0 0\n",
        std::string(100, 'x') + "\n" + std::string(100, '\t'),
    };
    long walks = 0;
    for (const auto &region : regions)
        for (const auto &viewport : viewports)
            for (int size : sizes)
                for (int x : values)
                    for (int y : values)
                        for (const std::string &text : texts) {
                            fontReset();
                            // The all-zero entry stands for having no region and is never passed
                            // to fontRegion.
                            if (region != regions[0]) fontRegion(region[0], region[1], region[2], region[3]);
                            fontSize(size);
                            fontWalkString(text.c_str(), x, y, viewport);
                            // A null viewport is tried only without a region and at x = 0. This
                            // walk follows without a reset, so it starts from whatever state the
                            // previous one left, and it is not counted in walks.
                            if (region == regions[0] && x == 0) fontWalkString(text.c_str(), x, y, nullptr);
                            ++walks;
                        }
    // The loops check no output themselves; this only guards against a table left empty, which
    // would let the test pass without a single walk.
    EXPECT_GT(walks, 0);

    // One combination per region, traced.
    for (const auto &region : regions) {
        fontReset();
        if (region != regions[0]) fontRegion(region[0], region[1], region[2], region[3]);
        fontSize(INT_MIN + 1);
        // Opened after the setup calls so that the counts below cover the walk alone.
        gltrace::Scope trace(false);
        fontWalkString(texts[1].c_str(), INT_MAX, INT_MIN, viewports[1]);
        EXPECT_EQ(gltrace::countOf("glScissor"), 1u);
        EXPECT_EQ(gltrace::countOf("glBegin"), gltrace::countOf("glEnd"));
    }
}

}  // namespace
