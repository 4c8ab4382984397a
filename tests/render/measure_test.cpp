// fontMeasureString against what fontDrawString actually draws, and the
// va_list entry points. No GL context here: the tracer records the drawing
// calls and answers GL_VIEWPORT with a viewport too wide to cut any line.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "trace_quads.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"

namespace {

using gridfont_support::Quad;

// The format is parameter 3 and its arguments start at 4, which lets the compiler check the calls.
// The declaration stands apart because GCC does not accept such an attribute after the parameter
// list of a definition.
void measureViaV(int *w, int *h, const char *fmt, ...) GRIDFONT_PRINTF(3, 4);
// Turns a variadic call into the va_list call under test. The list is used for one call only,
// since its value is indeterminate once the callee has read from it, and va_end stays with the
// function that started it.
void measureViaV(int *w, int *h, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    fontMeasureStringV(w, h, fmt, args);
    va_end(args);
}

void drawViaV(int x, int y, const char *fmt, ...) GRIDFONT_PRINTF(3, 4);
// The drawing counterpart of measureViaV, with the same rule for the list.
void drawViaV(int x, int y, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    fontDrawStringV(x, y, fmt, args);
    va_end(args);
}

// The y axis points up, so a region with y 100 and h 40 reaches down to 60.
struct Region {
    bool on;
    int x, y, w, h;  // as fontRegion takes them: top-left, width, height
};
constexpr Region kNoRegion{false, 0, 0, 0, 0};

struct Box {
    int w, h;
    bool operator==(const Box &o) const { return w == o.w && h == o.h; }
};
std::ostream &operator<<(std::ostream &os, const Box &b) { return os << b.w << " x " << b.h; }

// One string with its size and region. The drawn box is what the measured one is held against; the
// literal box, where given, also pins the drawing itself.
struct Case {
    const char *name;
    const char *fmt;  // one %s conversion, fed `arg`
    const char *arg;
    int size;
    Region region;
    Box expected;  // {-1, -1}: only agreement with drawing is checked
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// Runs before every pass over a case, so that neither markup nor a region from the pass before can
// change the next one. fontReset comes first because size and region are set on top of it.
void applyStyle(const Case &c) {
    fontReset();
    fontSize(c.size);
    if (c.region.on) fontRegion(c.region.x, c.region.y, c.region.w, c.region.h);
}

// Works in 64 bits because two cells of 1 << 30 already end at 2^31, one more than INT_MAX, and
// come out as INT_MAX. Negative extents become 0.
int clampExtent(int64_t v) { return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(v, INT_MAX))); }

// The box of the cells fontDrawString(0, 0, ...) hands to the glyph
// renderer, read from its quads. Shadow is off; a quad one pixel right of
// the one before it is a bold copy (cells are `size` apart), not a cell.
Box drawnBox(const Case &c) {
    applyStyle(c);
    std::vector<Quad> quads;
    {
        gltrace::Scope scope(false);
        fontDrawString(0, 0, c.fmt, c.arg);
        quads = gridfont_support::quadsOf(gltrace::calls());
    }
    const int64_t left = c.region.on ? c.region.x : 0;
    // Without a region the pen is the lower edge of the first line, so its top is one size above
    // 0. Three lines of 12 have their lower edges at 0, -12 and -24, and 12 - (-24) gives 36.
    const int64_t top = c.region.on ? int64_t{c.region.y} : int64_t{c.size};
    bool any = false;
    int64_t right = 0, bottom = 0;
    for (size_t i = 0; i < quads.size(); ++i) {
        const std::array<int, 2> at = quads[i].xy[0];
        // At size 1 the next real cell is also one pixel to the right, so there the position
        // cannot tell a copy from a cell and nothing is skipped.
        if (i > 0 && c.size != 1 && at[0] == quads[i - 1].xy[0][0] + 1 &&
            at[1] == quads[i - 1].xy[0][1])
            continue;
        const int64_t r = int64_t{at[0]} + c.size;
        // The first cell sets the edges outright; mixing in the initial zeros would give a wrong
        // edge when all cells lie on one side of 0.
        right = any ? std::max(right, r) : r;
        bottom = any ? std::min<int64_t>(bottom, at[1]) : at[1];
        any = true;
    }
    // Strings of only newlines or only markup draw no cell and have an empty box, not one line of
    // height.
    if (!any) return {0, 0};
    return {clampExtent(right - left), clampExtent(top - bottom)};
}

// The grid size is set before fontMakeMap, and the viewport answer is in place before anything is
// drawn.
class MeasureString : public gridfont_support::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        gltrace::setAnswer(GL_VIEWPORT, {0, 0, INT_MAX, INT_MAX});
        font.gridRows = 16;
        font.gridCols = 16;
        fontMakeMap();
    }
};

class MeasureAgreesWithDrawing : public MeasureString, public ::testing::WithParamInterface<Case> {};

TEST_P(MeasureAgreesWithDrawing, BoxOfTheDrawnCells) {
    const Case &c = GetParam();
    const Box drawn = drawnBox(c);

    // No result can be -2, so an output that was not written fails the comparison.
    Box measured{-2, -2};
    applyStyle(c);
    fontMeasureString(&measured.w, &measured.h, c.fmt, c.arg);
    EXPECT_EQ(measured, drawn);

    Box viaV{-2, -2};
    applyStyle(c);
    measureViaV(&viaV.w, &viaV.h, c.fmt, c.arg);
    EXPECT_EQ(viaV, drawn);

    // Malformed tokens give no literal box and are held only to agreement between measuring and
    // drawing.
    if (c.expected.w >= 0) {
        EXPECT_EQ(drawn, c.expected) << "drawn box";
    }
}

// A tab advances five cells: "a\tb" takes 1 + 5 + 1 cells, or 84 pixels. In "regionWrapAndBottom"
// a width of 50 holds four cells of 12, and lines at 88, 76 and 64 stay above the bottom at 60
// while a fourth at 52 would not, hence 48 x 36. A region narrower than a cell still gets one cell
// a line. A trailing newline adds no height, since no cell follows it.
const Case kCases[] = {
    {"plain", "%s", "Hello", 12, kNoRegion, {60, 12}},
    {"tab", "%s", "a\tb", 12, kNoRegion, {84, 12}},
    {"twoTabs", "%s", "\t\tx", 12, kNoRegion, {132, 12}},
    {"lines", "%s", "ab\ncd\nefg", 12, kNoRegion, {36, 36}},
    {"leadingNewline", "%s", "\nab", 12, kNoRegion, {24, 24}},
    {"trailingNewline", "%s", "ab\n", 12, kNoRegion, {24, 12}},
    {"onlyNewlines", "%s", "\n\n", 12, kNoRegion, {0, 0}},
    {"markup", "%s", "a\\b+b\\i+c\\c(255 0 0)d\\a(0 255 0 128)e\\b-\\i-f", 12, kNoRegion, {72, 12}},
    {"onlyMarkup", "%s", "\\b+\\i+\\c(1 2 3)", 12, kNoRegion, {0, 0}},
    {"markupAfterNewline", "%s", "abc\n\\b+d", 12, kNoRegion, {36, 24}},
    {"malformedToken", "%s", "\\c(255,0,0)x", 12, kNoRegion, {-1, -1}},
    {"malformedSwitch", "%s", "a\\b?c\\i", 12, kNoRegion, {-1, -1}},
    {"backslashQ", "%s", "\\q", 12, kNoRegion, {24, 12}},
    {"trailingBackslash", "%s", "ab\\", 12, kNoRegion, {24, 12}},
    {"backslashThenBold", "%s", "\\\\b+x", 12, kNoRegion, {24, 12}},
    {"empty", "%s", "", 12, kNoRegion, {0, 0}},
    {"cutAt1022Bytes", "%1500s", "x", 12, kNoRegion, {1022 * 12, 12}},
    {"controlAndHighBytes", "%s", "a\rb\x01\xe9\xff", 12, kNoRegion, {72, 12}},
    {"size7", "%s", "ab\ncd", 7, kNoRegion, {14, 14}},
    {"size0", "%s", "abc", 0, kNoRegion, {0, 0}},
    {"negativeSize", "%s", "ab\ncd", -12, kNoRegion, {0, 0}},
    {"hugeSize", "%s", "abc", 1 << 30, kNoRegion, {INT_MAX, 1 << 30}},
    {"regionWrapAndBottom", "%s", "abcdefghijklmnopqrst", 12, {true, 10, 100, 50, 40}, {48, 36}},
    {"regionNewline", "%s", "ab\ncd", 12, {true, 10, 100, 50, 40}, {24, 24}},
    {"regionTab", "%s", "a\tbcdefgh", 12, {true, 0, 100, 100, 40}, {96, 24}},
    {"regionLastLineOnBottom", "%s", "abcdefg", 12, {true, 0, 36, 24, 36}, {24, 36}},
    {"regionLowerThanACell", "%s", "abc", 12, {true, 10, 100, 50, 8}, {0, 0}},
    {"regionNarrowerThanACell", "%s", "abc", 12, {true, 10, 100, 8, 40}, {12, 36}},
    {"regionMarkup", "%s", "ab\\b+cd\\i+ef", 12, {true, 5, 200, 30, 100}, {24, 36}},
};

INSTANTIATE_TEST_SUITE_P(Strings, MeasureAgreesWithDrawing, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(MeasureString, LeavesTheStyleAndTablesAsTheyWere) {
    fontSize(20);
    fontShadow();
    fontGradient();
    fontRegion(5, 300, 200, 100);
    fontColorA(0.1f, 0.2f, 0.3f, 0.4f);
    fontShadowColor(0.7f, 0.6f, 0.5f);
    texFormat = GL_RGB;
    // The string ends with bold on and italics off. Starting from bold 0 a leftover bold shows,
    // and starting from italics 8 a leftover italics shows, so the two passes together catch both.
    for (int bold : {0, 1}) {
        font.bold = bold;
        font.italics = bold ? 8 : 0;
        const FontState fontBefore = font;
        // The copies below use sizeof tPoints, so this array must be at least as large as the
        // library's table.
        GlyphOrigin tPointsBefore[257];
        std::memcpy(tPointsBefore, tPoints, sizeof tPoints);

        int w = 0, h = 0;
        fontMeasureString(&w, &h, "%s", "\\c(255 0 0)x\\b+y\\i+z\\a(1 2 3 4)w\\b-\\i-v\\b+");
        // Shows that the string was really measured; a call that returned early would leave the
        // style alone too.
        EXPECT_GT(w, 0);
        EXPECT_EQ(std::memcmp(&font, &fontBefore, sizeof font), 0) << "bold " << bold;
        EXPECT_EQ(std::memcmp(tPoints, tPointsBefore, sizeof tPoints), 0);
        EXPECT_EQ(texFormat, GL_RGB);
    }
}

TEST_F(MeasureString, MakesNoGLCallAndNeedsNoContext) {
    gltrace::Scope scope(false);
    int w = 0, h = 0;
    fontMeasureString(&w, &h, "%s", "plain\ttext\n\\b+markup\\q\\");
    EXPECT_GT(w, 0);
    // Measures a second time with a region, since wrapping is the other case in which a
    // measurement might ask GL for something.
    fontRegion(10, 100, 50, 40);
    fontMeasureString(&w, &h, "%s", "wrapping inside a region");
    EXPECT_GT(h, 0);
    EXPECT_TRUE(gltrace::calls().empty()) << gltrace::format();
    // Nothing reached for the real GL either: this process never loads it.
    EXPECT_EQ(dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(MeasureString, EitherResultPointerMayBeNull) {
    int w = -1, h = -1;
    fontMeasureString(nullptr, &h, "%s", "ab\ncd");
    EXPECT_EQ(h, 24);
    fontMeasureString(&w, nullptr, "%s", "ab\ncd");
    EXPECT_EQ(w, 24);
    fontMeasureString(nullptr, nullptr, "%s", "ab\ncd");
    // Passed through a variable so that no literal null stands as the format in a call the
    // compiler checks.
    const char *noFormat = nullptr;
    // Back to -1, so the zeros expected below must have been written by the call.
    w = h = -1;
    fontMeasureString(&w, &h, noFormat);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// ---- fontDrawStringV ------------------------------------------------------

class DrawStringVaList : public MeasureString {};

// Compares the whole formatted recordings, so order, positions and colours must agree as well as
// the glyphs.
TEST_F(DrawStringVaList, DrawsExactlyWhatDrawStringDraws) {
    struct Style {
        const char *name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)();
    };
    const Style styles[] = {
        {"plain", [] { fontReset(); }},
        {"styled", [] {
             fontReset();
             fontSize(16);
             fontShadow();
             fontGradient();
             fontColor(0.5f, 0.25f, 1.0f);
         }},
        {"region", [] {
             fontReset();
             fontRegion(10, 200, 90, 60);
         }},
    };
    for (const Style &s : styles) {
        s.apply();
        std::string direct;
        {
            gltrace::Scope scope(false);
            fontDrawString(30, 40, "n=%d s=%s f=%.2f c=%c\n\\b+%x %%", 42, "str", 3.14159, 'Z', 255u);
            direct = gltrace::format();
        }
        // Applied again because the string holds "\b+"; bold left over from the first pass would
        // double the glyphs of the second.
        s.apply();
        std::string viaV;
        {
            gltrace::Scope scope(false);
            drawViaV(30, 40, "n=%d s=%s f=%.2f c=%c\n\\b+%x %%", 42, "str", 3.14159, 'Z', 255u);
            viaV = gltrace::format();
        }
        EXPECT_EQ(viaV, direct) << s.name;
        // Two empty recordings would also be equal, so at least one vertex must have been drawn.
        EXPECT_NE(direct.find("glVertex2i"), std::string::npos) << s.name << ": nothing drawn";
    }
}

}  // namespace
