// fontDrawString on a real headless context: layout and clipping read from
// the trace, the exact GL frame around the glyphs, pixels in the framebuffer
// and the host's GL state before and after.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "host_state.h"
#include "tga_writer.h"
#include "trace_quads.h"

namespace {

using gridfont_support::cellColor;
using gridfont_support::differences;
using gridfont_support::HostSnapshot;
using gridfont_support::snapshotHostState;
using gridfont_support::bitsOf;
using gridfont_support::ColorBits;
using gridfont_support::Placed;
using gridfont_support::placedOf;
using gridfont_support::quadsOf;
using gridfont_support::row;
using gridfont_support::scissorsOf;
using Box = std::array<int, 4>;
using Rgba = std::array<std::uint8_t, 4>;

constexpr int kWidth = gridfont_support::kContextWidth;
constexpr int kHeight = gridfont_support::kContextHeight;

void drainGLErrors() {
    // glGetError returns and clears one flag per call, and several can be pending, so one call
    // would not be enough to give the next check a clean start.
    while (glGetError() != GL_NO_ERROR) {
    }
}

// GL's initial state for everything the tests look at, every matrix stack
// back at depth 1.
void resetHostState() {
    // The stacks are unwound before tracing is paused. The rest of the reset stays out of any
    // running trace.
    gridfont_support::resetMatrixStacks();
    gltrace::Paused p;
    // The scissor test has to be off before the glClear below, because glClear obeys it and would
    // otherwise wipe only the last text's box.
    for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHTING, GL_SCISSOR_TEST, GL_BLEND, GL_CULL_FACE,
                       GL_ALPHA_TEST})
        glDisable(cap);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, 0);
    glScissor(0, 0, kWidth, kHeight);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 0);
    // Clearing to zero alpha as well as black lets the pixel tests tell an untouched pixel from an
    // opaque black one.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drainGLErrors();
}

class DrawStringTest : public gridfont_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before any GL call or font load.
        if (IsSkipped() || HasFatalFailure()) return;
        resetHostState();
        // Uniform cells (no marker pixel), so every inner pixel of a glyph
        // shows its cell's colour exactly.
        gridfont_support::CellFontOptions cells;
        cells.marker = false;
        const std::string path = gridfont_support::cellFontTga(32, cells).writeTo(dir_, "cells.tga");
        ASSERT_EQ(fontLoad(path.c_str()), 1);
        // The name is kept apart from `font`, so TearDown can delete the texture whatever a test
        // does to the font state. It stays 0 when SetUp stops early.
        texture_ = font.texture;
        {
            gltrace::Paused p;
            // A load leaves its texture bound. Unbinding it means that a test which finds the
            // texture bound afterwards has seen fontDrawString bind it.
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        drainGLErrors();
    }
    void TearDown() override {
        if (texture_ != 0) glDeleteTextures(1, &texture_);
        resetHostState();
        GLTest::TearDown();
    }

    // Draws `text` as it is (through "%s") and returns the trace.
    static std::vector<gltrace::Call> draw(int x, int y, const std::string &text) {
        // The calls are copied while the scope is open, but the record outlives it: tests still
        // read gltrace::calls() and countOf() after draw() returns.
        std::vector<gltrace::Call> calls;
        {
            gltrace::Scope trace(true);
            // Passing the text as an argument keeps a '%' in it from being read as a conversion.
            // c_str() also means that a NUL byte would end the text.
            fontDrawString(x, y, "%s", text.c_str());
            calls = gltrace::calls();
        }
        // The error check comes after the scope has closed, so its glGetError is not part of the
        // call list that the frame test compares exactly.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return calls;
    }

    gridfont_support::TempDir dir_;
    GLuint texture_ = 0;
};

// ---- Layout and clipping, from the trace -----------------------------------

struct LayoutCase {
    // Used as the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    // Null when GL's reset state and the default style are enough. It runs after SetUp and before
    // tracing starts.
    void (*setup)();  // style or viewport before the call
    int x, y;
    std::string text;
    // In drawing order, each as character, x and y of the lower left corner in pen coordinates,
    // which leave out the viewport's offset.
    std::vector<Placed> glyphs;  // every quad, bold copies included
    // x, y, width and height as given to glScissor, in window coordinates, so the viewport's
    // offset is included.
    Box scissor;
};

// The second argument is the top edge: the region spans x 10 to 60 and runs down from y 100 to 60.
// The first line of 12-pixel cells therefore sits at y 88.
void region10x100() { fontRegion(10, 100, 50, 40); }
void viewportAt100() { glViewport(100, 100, 200, 150); }

// Without a region the box is sized from raw bytes, markup included: width is bytes * 12 + 10,
// height is lines * 12 + 1. "ab\ncd" has 5 bytes and 2 lines, giving 70 x 25. Tabs multiply the
// byte count by 4 each: "a\t\tb" gives 4 * 8 * 12 + 10 = 394. The box starts at the lowest line, y
// - 12 per newline, even for a newline inside a colour token. With a region the box is the region
// itself. A glyph starting exactly at the viewport's width is drawn; the next one ends the whole
// text, later lines included.
const LayoutCase kLayout[] = {
    {"newline", nullptr, 100, 200, "ab\ncd", row("ab", 100, 200) + row("cd", 100, 188), {100, 188, 70, 25}},
    {"tab_moves_five_cells", nullptr, 0, 0, "a\tb", {{'a', 0, 0}, {'b', 72, 0}}, {0, 0, 154, 13}},
    {"two_tabs_widen_box_by_8", nullptr, 0, 0, "a\t\tb", {{'a', 0, 0}, {'b', 132, 0}}, {0, 0, 394, 13}},
    {"bold_token_takes_no_room", nullptr, 0, 0, "a\\b+b", {{'a', 0, 0}, {'b', 12, 0}, {'b', 13, 0}}, {0, 0, 70, 13}},
    {"empty_text", nullptr, 5, 5, "", {}, {5, 5, 10, 13}},
    {"right_limit_is_inclusive", [] { glViewport(0, 0, 100, kHeight); }, 4, 50, "abcdefghijkl\nmn",
     row("abcdefghi", 4, 50), {4, 38, 190, 25}},
    {"region_wraps_and_ends_below_bottom", region10x100, 0, 0, "ABCDEFGHIJKLMNOPQRST",
     row("ABCD", 10, 88) + row("EFGH", 10, 76) + row("IJKL", 10, 64), {10, 60, 50, 40}},
    {"region_line_on_bottom_edge_is_drawn", [] { fontRegion(10, 100, 50, 36); }, 0, 0, "ABCDEFGHIJKLM",
     row("ABCD", 10, 88) + row("EFGH", 10, 76) + row("IJKL", 10, 64), {10, 64, 50, 36}},
    {"region_newline_returns_to_caller_x", region10x100, 0, 0, "ab\ncd", row("ab", 10, 88) + row("cd", 0, 76),
     {10, 60, 50, 40}},
    {"region_lower_than_a_cell", [] { fontRegion(10, 100, 50, 11); }, 0, 0, "abc", {}, {10, 89, 50, 11}},
    {"region_narrower_than_a_cell", [] { fontRegion(10, 100, 11, 40); }, 0, 0, "abc",
     {{'a', 10, 76}, {'b', 10, 64}}, {10, 60, 11, 40}},
    {"backslash_q", nullptr, 0, 0, "a\\qb", row("a\\qb", 0, 0), {0, 0, 58, 13}},
    {"trailing_backslash_draws_nothing", nullptr, 0, 0, "ab\\", row("ab", 0, 0), {0, 0, 46, 13}},
    {"two_backslashes_then_bold", nullptr, 0, 0, "\\\\b+x", {{'\\', 0, 0}, {'x', 12, 0}, {'x', 13, 0}},
     {0, 0, 70, 13}},
    {"malformed_colour_shown_as_text", nullptr, 0, 0, "a\\c(255,0,0)b", row("a\\c(255,0,0)b", 0, 0),
     {0, 0, 166, 13}},
    {"malformed_bold_shown_as_text", nullptr, 0, 0, "\\bxy", row("\\bxy", 0, 0), {0, 0, 58, 13}},
    {"colour_token_swallows_newline_and_tab", nullptr, 0, 100, "a\\c(255\n0\t0)b", row("ab", 0, 100),
     {0, 88, 634, 25}},
    {"colour_token_runs_to_its_paren", nullptr, 0, 0, "\\c(255 0 0 dark) rest", row(" rest", 0, 0),
     {0, 0, 262, 13}},
    {"colour_token_without_paren_ends_text", nullptr, 0, 0, "a\\c(255 0 0", row("a", 0, 0), {0, 0, 142, 13}},
    {"control_and_high_bytes_are_glyphs", nullptr, 0, 0, "a\rb\xe9", row("a\rb\xe9", 0, 0), {0, 0, 58, 13}},
    {"viewport_offset_moves_box_not_pen", viewportAt100, 5, 6, "ab\ncd", row("ab", 5, 6) + row("cd", 5, -6),
     {105, 94, 70, 25}},
    {"viewport_offset_limit_is_its_width", viewportAt100, 0, 0, "abcdefghijklmnopqrst",
     row("abcdefghijklmnopq", 0, 0), {100, 100, 250, 13}},
    {"viewport_offset_region_box", [] { viewportAt100(); region10x100(); }, 0, 0, "ab", row("ab", 10, 88),
     {110, 160, 50, 40}},
};

// Each table row gets a fresh fixture, so the font is loaded and the GL state reset again for
// every case.
class Layout : public DrawStringTest, public ::testing::WithParamInterface<LayoutCase> {};

// googletest finds this by argument lookup. Without it a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const LayoutCase &c, std::ostream *os) { *os << c.name; }

TEST_P(Layout, GlyphsAndScissorBox) {
    const LayoutCase &c = GetParam();
    if (c.setup) c.setup();
    const auto calls = draw(c.x, c.y, c.text);
    EXPECT_EQ(placedOf(calls), c.glyphs);
    // Comparing with a one-element vector also proves that glScissor is called exactly once per
    // string.
    EXPECT_EQ(scissorsOf(calls), std::vector<Box>{c.scissor});
    // No case sets a size, so each quad, bold copies included, has the default 12-pixel cell.
    for (const auto &q : quadsOf(calls)) {
        EXPECT_EQ(q.width, 12);
        EXPECT_EQ(q.height, 12);
    }
    // The frame runs whatever the walk did, and the style is reset.
    EXPECT_EQ(gltrace::countOf("glPushMatrix"), 2u);
    EXPECT_EQ(gltrace::countOf("glPopMatrix"), 2u);
    // Cases that call fontRegion show here that a region lasts for one string only.
    EXPECT_EQ(font.regionOn, 0);
    EXPECT_EQ(font.bold, 0);
}

INSTANTIATE_TEST_SUITE_P(Strings, Layout, ::testing::ValuesIn(kLayout),
                         [](const ::testing::TestParamInfo<LayoutCase> &i) { return std::string(i.param.name); });

// ---- The GL frame ------------------------------------------------------------

TEST_F(DrawStringTest, CallFrameAroundTheGlyphs) {
    draw(3, 4, "A");
    const GlyphOrigin a = tPoints['A'];
    // The sums are made in float and widened afterwards. Adding in double could differ in the last
    // bits and break the exact comparison below.
    const float u1 = a.u + font.cellU, v1 = a.v + font.cellV;
    // A GLuint variable inside a braced list of doubles would be a narrowing error, so it is
    // converted here first.
    const double tex = texture_;
    // The list pins order as well as content. Depth test and lighting are queried but never
    // switched, because they start disabled, and so nothing restores them at the end. The scissor
    // width is 1 byte * 12 + 10 = 22. The colour is sent twice per quad, before the lower and
    // before the upper pair of corners, which is where the two can differ.
    const std::vector<std::pair<std::string, std::vector<double>>> expected = {
        {"glGetIntegerv", {GL_VIEWPORT}},
        // fontSetModes(1) against GL's initial state.
        {"glGetIntegerv", {GL_POLYGON_MODE}},
        {"glIsEnabled", {GL_TEXTURE_2D}},
        {"glEnable", {GL_TEXTURE_2D}},
        {"glIsEnabled", {GL_DEPTH_TEST}},
        {"glIsEnabled", {GL_LIGHTING}},
        {"glIsEnabled", {GL_SCISSOR_TEST}},
        {"glEnable", {GL_SCISSOR_TEST}},
        {"glGetIntegerv", {GL_MATRIX_MODE}},
        {"glIsEnabled", {GL_BLEND}},
        {"glGetIntegerv", {GL_BLEND_SRC}},
        {"glGetIntegerv", {GL_BLEND_DST}},
        {"glEnable", {GL_BLEND}},
        {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
        // The pixel projection.
        {"glMatrixMode", {GL_PROJECTION}},
        {"glPushMatrix", {}},
        {"glLoadIdentity", {}},
        {"glOrtho", {0, kWidth, 0, kHeight, -1, 1}},
        {"glMatrixMode", {GL_MODELVIEW}},
        {"glPushMatrix", {}},
        {"glLoadIdentity", {}},
        {"glBindTexture", {GL_TEXTURE_2D, tex}},
        {"glScissor", {3, 4, 22, 13}},
        // The one glyph.
        {"glColor4fv", {1, 1, 1, 1}},
        {"glBegin", {GL_QUADS}},
        {"glTexCoord2f", {a.u, a.v}},
        {"glVertex2i", {3, 4}},
        {"glTexCoord2f", {u1, a.v}},
        {"glVertex2i", {15, 4}},
        {"glColor4fv", {1, 1, 1, 1}},
        {"glTexCoord2f", {u1, v1}},
        {"glVertex2i", {15, 16}},
        {"glTexCoord2f", {a.u, v1}},
        {"glVertex2i", {3, 16}},
        {"glEnd", {}},
        // Projection popped first, then the model-view.
        {"glMatrixMode", {GL_PROJECTION}},
        {"glPopMatrix", {}},
        {"glMatrixMode", {GL_MODELVIEW}},
        {"glPopMatrix", {}},
        // fontSetModes(2): what mode 1 changed, the blend function, the matrix mode.
        {"glDisable", {GL_BLEND}},
        {"glBlendFunc", {GL_ONE, GL_ZERO}},
        {"glDisable", {GL_TEXTURE_2D}},
        {"glDisable", {GL_SCISSOR_TEST}},
        {"glMatrixMode", {GL_MODELVIEW}},
    };
    std::vector<std::pair<std::string, std::vector<double>>> actual;
    for (const gltrace::Call &c : gltrace::calls()) actual.push_back({c.name, c.args});
    EXPECT_EQ(actual, expected) << gltrace::format();
    ASSERT_FALSE(gltrace::calls().empty());
    // The recorded results of the first call show that the viewport was the whole context, which
    // is what the glOrtho arguments above rely on.
    EXPECT_EQ(gltrace::calls()[0].results, (std::vector<double>{0, 0, kWidth, kHeight}));
}

TEST_F(DrawStringTest, OutputIsCutTo1022Bytes) {
    std::string text;
    while (text.size() < 1022) text += "abcdefghi\n";
    // The loop stops at 1030 bytes, the first multiple of 10 not below 1022. Cutting back leaves
    // 102 * 10 + 2 bytes, so the limit falls in the middle of a line.
    text.resize(1022);                 // 102 lines of nine letters, then "ab"
    // If any byte past the limit got through, a 'Z' would follow "ab" on the last line and the
    // glyph list would differ.
    text += std::string(478, 'Z');     // 1500 bytes in all
    const auto calls = draw(0, 400, text);

    std::vector<Placed> expected;
    for (int line = 0; line < 102; ++line) expected = expected + row("abcdefghi", 0, 400 - 12 * line);
    expected = expected + row("ab", 0, 400 - 12 * 102);
    EXPECT_EQ(placedOf(calls), expected);
    // The box is computed from the cut text: 1022 bytes and 103 lines, not the 1500 bytes passed
    // in. Its y is negative, 400 - 1224 = -824, and is handed on as it is.
    EXPECT_EQ(scissorsOf(calls), std::vector<Box>({{0, 400 - 12 * 102, 1022 * 12 + 10, 12 * 103 + 1}}));
}

TEST_F(DrawStringTest, FormatsItsArguments) {
    std::vector<gltrace::Call> calls;
    {
        gltrace::Scope trace(true);
        // The one-character conversions also cover the promotion of 'y' to int and "%%", which
        // takes no argument.
        fontDrawString(0, 0, "%d-%s%c%%", 42, "x", 'y');
        calls = gltrace::calls();
    }
    EXPECT_EQ(placedOf(calls), row("42-xy%", 0, 0));
}

// ---- Style: markup inside a call, reset after it --------------------------------

TEST_F(DrawStringTest, MarkupChangesTheStyleFromTheNextGlyph) {
    // Six glyphs carry the valid markup: 'b' turns red, 'c' blue at alpha 128/255, 'd' dark red,
    // and only 'e', between \i+ and \i-, slants. The \c after \a also brings alpha back to 1.
    const auto quads = quadsOf(draw(0, 0, "a\\c(255 0 0)b\\a(0 0 255 128)c\\c(51 0 0)d\\i+e\\i-f\\c(1,2,3)g"));
    // The malformed token at the end is drawn as text in the style of the moment.
    EXPECT_EQ(placedOf(quads), row("abcdef\\c(1,2,3)g", 0, 0));
    const ColorBits white = bitsOf(1, 1, 1, 1), red = bitsOf(1, 0, 0, 1);
    const ColorBits translucentBlue = {0, 0, 0x3F800000, 0x3F008081};
    // The bits are one step above the float nearest to 0.2, which is 0x3E4CCCCD. The comparison is
    // by bits, so a different way of scaling 51 to the 0-1 range can fail here.
    const ColorBits darkRed = {0x3E4CCCCE, 0, 0, 0x3F800000};  // 51/255
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "glyph " << i);
        // From index 3 on everything is dark red, including the letters of the malformed token,
        // which leaves the colour alone.
        const ColorBits expected = i == 0 ? white : i == 1 ? red : i == 2 ? translucentBlue : darkRed;
        EXPECT_EQ(quads[i].lower, expected);
        EXPECT_EQ(quads[i].upper, expected);
        // Index 4 is 'e'. Its slant of 8 belongs to the default 12-pixel size.
        EXPECT_EQ(quads[i].slant, i == 4 ? 8 : 0);
    }
}

TEST_F(DrawStringTest, StyleLastsOneCall) {
    fontColor(1, 0, 0);
    fontShadow();
    auto quads = quadsOf(draw(0, 0, "a"));
    // The fatal check guards the indexing below: one glyph with a shadow must give exactly two
    // quads.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(placedOf(quads), (std::vector<Placed>{{'a', 1, 1}, {'a', 0, 0}}));  // shadow, then glyph
    // The shadow has its own gray and does not take the red set by fontColor.
    EXPECT_EQ(quads[0].upper, bitsOf(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(quads[1].upper, bitsOf(1, 0, 0, 1));
    quads = quadsOf(draw(0, 0, "a"));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].upper, bitsOf(1, 1, 1, 1));

    // The same two-letter string is drawn twice, so both the advance and the quad size must go
    // from 24 back to 12 without another fontSize call.
    fontSize(24);
    quads = quadsOf(draw(0, 0, "ab"));
    EXPECT_EQ(placedOf(quads), row("ab", 0, 0, 24));
    EXPECT_EQ(quads.at(0).width, 24);
    quads = quadsOf(draw(0, 0, "ab"));
    EXPECT_EQ(placedOf(quads), row("ab", 0, 0, 12));
    EXPECT_EQ(quads.at(0).width, 12);

    // Markup changes end with their string too.
    draw(0, 0, "\\b+\\i+\\c(0 255 0)a");
    // The fields are read directly as well as through the next string, so a style that lingers in
    // `font` is caught even before it shows in a quad.
    EXPECT_EQ(font.bold, 0);
    EXPECT_EQ(font.italics, 0);
    EXPECT_EQ(bitsOf(font.foreColor), bitsOf(1, 1, 1, 1));
    quads = quadsOf(draw(0, 0, "a"));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].slant, 0);
    EXPECT_EQ(quads[0].upper, bitsOf(1, 1, 1, 1));
}

// ---- Pixels -------------------------------------------------------------------

class Framebuffer {
public:
    // The whole context is read back once, so an object is a snapshot that later drawing or
    // clearing does not change. glReadPixels ignores viewport and scissor, so coordinates are
    // those of the window.
    Framebuffer() : pixels_(static_cast<size_t>(kWidth) * kHeight * 4) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        // Puts back GL's default packing, so that taking a snapshot leaves no changed state
        // behind.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    // Window coordinates, y up.
    Rgba at(int x, int y) const {
        // Rows are stored from the bottom up with 4 bytes per pixel. There is no range check;
        // callers must stay inside the context.
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }

private:
    std::vector<std::uint8_t> pixels_;
};

// to_string makes numbers of the channels; streaming the bytes themselves would print them as
// characters.
std::string show(const Rgba &c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
           std::to_string(c[3]);
}

constexpr Rgba kBackground = {0, 0, 0, 0};

// Every pixel of a glyph cell but a two-pixel border (where the linear filter
// reaches into the neighbouring cell) has `color`.
void expectCell(const Framebuffer &fb, int x, int y, int size, Rgba color) {
    // Mismatches are counted and only the first colour is kept, so a wrong cell gives one message
    // instead of one per pixel. For a 16-pixel cell this looks at 12 * 12 pixels.
    int wrong = 0;
    Rgba first{};
    for (int j = 2; j < size - 2; ++j)
        for (int i = 2; i < size - 2; ++i)
            if (fb.at(x + i, y + j) != color && wrong++ == 0) first = fb.at(x + i, y + j);
    EXPECT_EQ(wrong, 0) << "cell at " << x << "," << y << " expected " << show(color) << ", found e.g. "
                        << show(first);
}

Rgba tinted(int code, bool r, bool g, bool b) {
    // The text colours in these tests are 0 or 1 per channel, so a channel either keeps the cell's
    // value exactly or drops to 0. Alpha is 255 because the text is opaque.
    const auto c = cellColor(code);
    return {static_cast<std::uint8_t>(r ? c[0] : 0), static_cast<std::uint8_t>(g ? c[1] : 0),
            static_cast<std::uint8_t>(b ? c[2] : 0), 255};
}

// 'A' white, 'B' red, 'C' red and bold; next line 'D' green and bold.
const char kStyled[] = "A\\c(255 0 0)B\\b+C\n\\c(0 255 0)D";
constexpr int kPixelSize = 16;  // two screen pixels per texel of the 8-pixel cells

// Positions assume the text was drawn at (20, 40): columns start at 20, 36 and 52, and the second
// line is 16 lower, at y 24. `ox` and `oy` are the viewport's offset in the window.
void expectStyledPicture(const Framebuffer &fb, int ox, int oy) {
    expectCell(fb, ox + 20, oy + 40, kPixelSize, tinted('A', true, true, true));
    expectCell(fb, ox + 36, oy + 40, kPixelSize, tinted('B', true, false, false));
    expectCell(fb, ox + 52, oy + 40, kPixelSize, tinted('C', true, false, false));
    expectCell(fb, ox + 20, oy + 24, kPixelSize, tinted('D', false, true, false));
    // Nothing beside or above the text.
    expectCell(fb, ox + 36, oy + 24, kPixelSize, kBackground);
    // Starts at 69, not 68, because the bold copy of 'C' is drawn one pixel to the right, from 53
    // up to 69.
    expectCell(fb, ox + 69, oy + 40, kPixelSize, kBackground);
    expectCell(fb, ox + 20, oy + 57, kPixelSize, kBackground);
}

TEST_F(DrawStringTest, StyledStringLandsInItsCells) {
    fontSize(kPixelSize);
    fontDrawString(20, 40, "%s", kStyled);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    expectStyledPicture(Framebuffer(), 0, 0);
}

TEST_F(DrawStringTest, ViewportOffsetShiftsThePictureAndKeepsItInTheBox) {
    fontSize(kPixelSize);
    fontDrawString(20, 40, "%s", kStyled);
    // Must be taken before the reset below, which clears the colour buffer.
    const Framebuffer atOrigin;
    resetHostState();

    // Only the origin moves. With the size unchanged, one unit of the pixel projection is still
    // one pixel and the two pictures can be compared directly.
    glViewport(100, 100, kWidth, kHeight);
    // Set again because the first fontDrawString reset the style.
    fontSize(kPixelSize);
    fontDrawString(20, 40, "%s", kStyled);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Framebuffer shifted;

    expectStyledPicture(shifted, 100, 100);
    int differing = 0, lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x) {
            // The 120 x 100 area holds all of the text, which reaches about x 69 and y 56, and a
            // margin where stray pixels would show.
            differing += atOrigin.at(x, y) != shifted.at(x + 100, y + 100);
            lit += shifted.at(x + 100, y + 100) != kBackground;
        }
    EXPECT_EQ(differing, 0);
    // Guards against two equally empty pictures: four cells have 4 * 144 = 576 inner pixels, and
    // their lit borders must bring the count above that.
    EXPECT_GT(lit, 4 * 12 * 12);
}

// The shadow sits one pixel right of and above its glyph; the box leaves it
// room beyond the last cell.
TEST_F(DrawStringTest, ShadowShowsBeyondTheLastCell) {
    const int x = 100, y = 100;
    fontSize(kPixelSize);
    fontDrawString(x, y, "A");
    {
        const Framebuffer plain;
        // The glyph covers 100 to 115 both ways, so 116 is the first column beside it and the
        // first row above it. Both must be empty without a shadow for the later check to mean
        // anything.
        EXPECT_EQ(plain.at(x + 16, y + 8), kBackground);
        EXPECT_EQ(plain.at(x + 8, y + 16), kBackground);
    }
    resetHostState();
    fontSize(kPixelSize);
    // The shadow quad covers 101 to 116. Its top row shows only if the scissor box is at least 17
    // rows high for this 16-pixel line.
    fontShadow();
    fontDrawString(x, y, "A");
    const Framebuffer shadowed;
    // The shadow's right column and top row, in gray-tinted texels.
    for (const Rgba &c : {shadowed.at(x + 16, y + 8), shadowed.at(x + 8, y + 16)}) {
        SCOPED_TRACE(show(c));
        EXPECT_EQ(c[3], 255);
        EXPECT_GT(c[0] + c[1] + c[2], 0);
        // Half of a full channel is 127.5, so 128 is the most a texel tinted with the 0.5 gray can
        // reach after rounding.
        EXPECT_LE(c[0], 128);
        EXPECT_LE(c[1], 128);
    }
    expectCell(shadowed, x, y, kPixelSize, tinted('A', true, true, true));  // the glyph covers its shadow
}

// ---- The host's GL state ------------------------------------------------------

struct HostSetup {
    const char *name;
    void (*apply)();
};

const HostSetup kHosts[] = {
    {"scene_state_opposite_to_text",
     [] {
         // Leaves the projection stack at depth 2 and the model-view stack at depth 3, each level
         // with a different matrix, so a pop too many or a load on the wrong stack changes
         // something visible.
         glMatrixMode(GL_PROJECTION);
         glOrtho(-3, 7, -2, 9, -5, 5);
         glPushMatrix();
         glRotatef(30, 0, 0, 1);
         glMatrixMode(GL_MODELVIEW);
         glTranslatef(1, 2, 3);
         glPushMatrix();
         glScalef(2, 3, 4);
         glPushMatrix();
         glRotatef(10, 1, 0, 0);
         glEnable(GL_DEPTH_TEST);
         glEnable(GL_LIGHTING);
         glEnable(GL_CULL_FACE);
         glEnable(GL_ALPHA_TEST);
         glEnable(GL_BLEND);
         glBlendFunc(GL_ONE, GL_ONE);
         // Front and back get different modes, so restoring one value for both faces would be
         // noticed.
         glPolygonMode(GL_FRONT, GL_LINE);
         glPolygonMode(GL_BACK, GL_POINT);
         // The text ends its own work in the model-view mode, so leaving the projection current
         // here shows whether the host's matrix mode comes back.
         glMatrixMode(GL_PROJECTION);
     }},
    {"state_already_as_text_needs",
     [] {
         glMatrixMode(GL_PROJECTION);
         glFrustum(-1, 1, -1, 1, 1, 10);
         glMatrixMode(GL_MODELVIEW);
         glTranslatef(0, 0, -5);
         // These switches are already as the text wants them, so it must remember that and leave
         // them on afterwards instead of disabling them.
         glEnable(GL_TEXTURE_2D);
         glEnable(GL_SCISSOR_TEST);
         glScissor(1, 2, 3, 4);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
     }},
};

class HostStateKept : public DrawStringTest, public ::testing::WithParamInterface<HostSetup> {};

void PrintTo(const HostSetup &h, std::ostream *os) { *os << h.name; }

TEST_P(HostStateKept, OnlyTheThreeDocumentedLeftovers) {
    {
        gltrace::Paused p;
        GetParam().apply();
    }
    // An error left by the setup would otherwise be blamed on fontDrawString.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const HostSnapshot before = snapshotHostState();

    // With no glyph to draw, the state changes and their undoing still run, so a restore that
    // depended on drawing something would fail here.
    fontDrawString(5, 5, "%s", "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(differences(before, snapshotHostState()), "") << "after an empty text";

    fontDrawString(10, 20, "%s", "ab\\c(255 0 0)c");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Compared with the same `before`, so the effects of both strings together must cancel out.
    EXPECT_EQ(differences(before, snapshotHostState()), "");

    // The texture binding, scissor box and current colour are the leftovers. They are checked by
    // exact value here because the text does change them.
    GLint binding = 0, box[4] = {};
    GLfloat color[4] = {};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(static_cast<GLuint>(binding), texture_);
    // The string is 14 bytes long with its colour token, so the box is 14 * 12 + 10 = 178 wide.
    EXPECT_EQ((Box{box[0], box[1], box[2], box[3]}), (Box{10, 20, 14 * 12 + 10, 13}));
    EXPECT_EQ(bitsOf(color[0], color[1], color[2], color[3]), bitsOf(1, 0, 0, 1));  // the last glyph's
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostStateKept, ::testing::ValuesIn(kHosts),
                         [](const ::testing::TestParamInfo<HostSetup> &i) { return std::string(i.param.name); });

}  // namespace
