// Glyph quads: the calls fontDrawChar / fontRenderChar make, and what they
// put into the framebuffer of the live context.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "expected_calls.h"
#include "trace_quads.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "tga_writer.h"

namespace {

using render_test::call;
using gridfont_support::Quad;
using gridfont_support::quadsOf;
using gridfont_support::bitsOf;
using gridfont_support::ColorBits;

// All channels are multiples of 1/16, which floats hold exactly, so colours read back from the
// trace can be compared for equality. The three colours differ in every channel, so a quad drawn
// with the wrong one cannot match by chance.
constexpr Color4f kFore{0.25f, 0.5f, 0.75f, 1.0f};
constexpr Color4f kGradient{0.125f, 0.375f, 0.625f, 0.875f};
constexpr Color4f kShadow{0.0625f, 0.1875f, 0.3125f, 0.5f};

// Lays a colour out in the r, g, b, a order that glGetFloatv returns, so the two can be compared
// as arrays.
std::array<float, 4> rgba(const Color4f &c) { return {c.r, c.g, c.b, c.a}; }

// ---- Calls ----------------------------------------------------------------

class RenderCharTrace : public gridfont_support::GLTest {
protected:
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be tested
    // for here before going on. The grid size is set before fontMakeMap runs, and the tests then
    // expect cells 1/16 of the texture wide and high.
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fontReset();
        font.gridRows = 16;
        font.gridCols = 16;
        fontMakeMap();
        font.foreColor = kFore;
        font.gradientColor = kGradient;
        font.shadowColor = kShadow;
    }

    // Runs one draw inside its own trace scope and parses the calls while that scope is still
    // open. quadsOf stops at a broken layout and returns what it had gathered by then, so callers
    // must assert the number of quads before indexing the result.
    static std::vector<Quad> quadsFrom(const std::function<void()> &draw) {
        gltrace::Scope scope(true);
        draw();
        return quadsOf(gltrace::calls());
    }
};

// Code 65 is column 1, row 4 of the 16 x 16 grid. Rows count down from the top of the image while
// v runs upwards, so u spans 1/16 to 2/16 and v spans 1 - 5/16 = 0.6875 to 0.75. Corners go
// anticlockwise from the lower left, and the upper colour is sent even when it equals the lower
// one.
TEST_F(RenderCharTrace, OneQuadInTheExactCallOrder) {
    gltrace::Scope scope(true);
    fontRenderChar(65, 100, 50, 12);
    const double r = kFore.r, g = kFore.g, b = kFore.b, a = kFore.a;
    EXPECT_EQ(gltrace::lines(), (std::vector<std::string>{
                                    call("glColor4fv", {r, g, b, a}),
                                    call("glBegin", {GL_QUADS}),
                                    call("glTexCoord2f", {0.0625, 0.6875}),
                                    call("glVertex2i", {100, 50}),
                                    call("glTexCoord2f", {0.125, 0.6875}),
                                    call("glVertex2i", {112, 50}),
                                    call("glColor4fv", {r, g, b, a}),
                                    call("glTexCoord2f", {0.125, 0.75}),
                                    call("glVertex2i", {112, 62}),
                                    call("glTexCoord2f", {0.0625, 0.75}),
                                    call("glVertex2i", {100, 62}),
                                    call("glEnd"),
                                }));
}

// The slant is added to x of the two upper corners only: with italics 8 they go from 112 and 100
// to 120 and 108, and with -3 to 109 and 97. The texture coordinates must stay the same, since the
// shear comes from the vertices alone.
TEST_F(RenderCharTrace, ItalicsMoveOnlyTheUpperEdge) {
    struct Row {
        int italics;
        std::array<std::array<int, 2>, 4> xy;
    };
    const Row rows[] = {
        {0, {{{100, 50}, {112, 50}, {112, 62}, {100, 62}}}},
        {8, {{{100, 50}, {112, 50}, {120, 62}, {108, 62}}}},
        {-3, {{{100, 50}, {112, 50}, {109, 62}, {97, 62}}}},  // a host may write any slant
    };
    const std::array<std::array<float, 2>, 4> uv = {
        {{0.0625f, 0.6875f}, {0.125f, 0.6875f}, {0.125f, 0.75f}, {0.0625f, 0.75f}}};
    for (const Row &row : rows) {
        font.italics = row.italics;
        const std::vector<Quad> q = quadsFrom([] { fontRenderChar(65, 100, 50, 12); });
        ASSERT_EQ(q.size(), 1u) << "italics " << row.italics;
        EXPECT_EQ(q[0].xy, row.xy) << "italics " << row.italics;
        EXPECT_EQ(q[0].uv, uv) << "italics " << row.italics;
    }
}

TEST_F(RenderCharTrace, OnlyTheLowEightBitsOfTheCodeSelectTheCell) {
    struct Row {
        int code;
        int cell;
    };
    // Negative codes wrap as in two's complement: -23 gives 256 - 23 = 233 and -1 gives 255. Codes
    // above 255 lose their high bits, so 321 gives 321 - 256 = 65. INT_MIN has a zero low byte and
    // INT_MAX has one of 255, so neither end of the int range may index outside the 256 cells.
    const Row rows[] = {{65, 65}, {233, 233}, {-23, 233}, {321, 65}, {0, 0},
                        {255, 255}, {-1, 255}, {256, 0}, {INT_MIN, 0}, {INT_MAX, 255}};
    for (const Row &row : rows) {
        const std::vector<Quad> q = quadsFrom([&] { fontDrawChar(row.code, 10, 20, 12, 0); });
        ASSERT_EQ(q.size(), 1u) << "code " << row.code;
        // A tPoints entry is the lower-left corner of its cell, and adding cellU and cellV gives
        // the opposite corner. The cell sides are sixteenths, so these sums are exact and the
        // comparison needs no tolerance.
        const GlyphOrigin o = tPoints[row.cell];
        const float u1 = o.u + font.cellU, v1 = o.v + font.cellV;
        const std::array<std::array<float, 2>, 4> uv = {{{o.u, o.v}, {u1, o.v}, {u1, v1}, {o.u, v1}}};
        EXPECT_EQ(q[0].uv, uv) << "code " << row.code << " should draw cell " << row.cell;
    }
}

enum class Edge { Fore, Gradient, Shadow };

ColorBits colourOf(Edge e) {
    switch (e) {
        case Edge::Fore: return bitsOf(kFore);
        case Edge::Gradient: return bitsOf(kGradient);
        case Edge::Shadow: return bitsOf(kShadow);
    }
    // The switch handles every enumerator, so this is reached only by a value outside the enum; it
    // keeps the function from ending without a return value.
    return {};
}

// A shadow pass overrides the gradient and colours both edges with the shadow colour. Otherwise
// the gradient changes the lower edge only, and the upper edge keeps the fore colour. Both
// arguments count as set when nonzero, which the rows with -7 and 42 pin down.
TEST_F(RenderCharTrace, EdgeColoursByGradientAndShadowPass) {
    struct Row {
        int gradient;
        int shadowPass;
        Edge lower;
        Edge upper;
    };
    const Row rows[] = {
        {0, 0, Edge::Fore, Edge::Fore},         {0, 1, Edge::Shadow, Edge::Shadow},
        {1, 0, Edge::Gradient, Edge::Fore},     {1, 1, Edge::Shadow, Edge::Shadow},
        {-7, 0, Edge::Gradient, Edge::Fore},    {0, 42, Edge::Shadow, Edge::Shadow},
    };
    for (const Row &row : rows) {
        font.gradient = row.gradient;
        const std::vector<Quad> q =
            quadsFrom([&] { fontDrawChar('x', 100, 50, 12, row.shadowPass); });
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].lower, colourOf(row.lower))
            << "gradient " << row.gradient << " shadowPass " << row.shadowPass;
        EXPECT_EQ(q[0].upper, colourOf(row.upper))
            << "gradient " << row.gradient << " shadowPass " << row.shadowPass;
        // The pass only colours the quad; it is never moved.
        EXPECT_EQ(q[0].xy[0], (std::array<int, 2>{100, 50}));
    }
}

// The shadow is drawn first so that the glyph passes blend over it. It sits one pixel up and one
// to the right, or two to the right when bold is set, because bold repeats the glyph at x + 1.
// With both flags at x = 100 the passes therefore start at 102, 100 and 101.
TEST_F(RenderCharTrace, ShadowGlyphAndBoldPassesInOrder) {
    struct Pass {
        int x, y;
        bool shadow;
    };
    struct Row {
        int shadow, bold, gradient;
        std::vector<Pass> passes;
    };
    const Row rows[] = {
        {0, 0, 0, {{100, 50, false}}},
        {1, 0, 0, {{101, 51, true}, {100, 50, false}}},
        {0, 1, 0, {{100, 50, false}, {101, 50, false}}},
        {1, 1, 0, {{102, 51, true}, {100, 50, false}, {101, 50, false}}},
        {1, 1, 1, {{102, 51, true}, {100, 50, false}, {101, 50, false}}},
        // Flags count as set when nonzero: bold 5 still moves the shadow by 2.
        {3, 5, 0, {{102, 51, true}, {100, 50, false}, {101, 50, false}}},
    };
    for (const Row &row : rows) {
        font.shadow = row.shadow;
        font.bold = row.bold;
        font.gradient = row.gradient;
        const std::vector<Quad> q = quadsFrom([] { fontRenderChar(65, 100, 50, 12); });
        std::ostringstream what;
        what << "shadow " << row.shadow << " bold " << row.bold << " gradient " << row.gradient;
        ASSERT_EQ(q.size(), row.passes.size()) << what.str();
        for (size_t i = 0; i < q.size(); ++i) {
            const Pass &p = row.passes[i];
            // Whole-pixel offsets that do not scale: the quad stays size x size.
            const std::array<std::array<int, 2>, 4> xy = {
                {{p.x, p.y}, {p.x + 12, p.y}, {p.x + 12, p.y + 12}, {p.x, p.y + 12}}};
            EXPECT_EQ(q[i].xy, xy) << what.str() << ", pass " << i;
            const Edge lower = p.shadow ? Edge::Shadow : row.gradient ? Edge::Gradient : Edge::Fore;
            const Edge upper = p.shadow ? Edge::Shadow : Edge::Fore;
            EXPECT_EQ(q[i].lower, colourOf(lower)) << what.str() << ", pass " << i;
            EXPECT_EQ(q[i].upper, colourOf(upper)) << what.str() << ", pass " << i;
            // Each pass must sample the same cell; only position and colour may differ between
            // them.
            EXPECT_EQ(q[i].uv, q[0].uv) << what.str() << ", pass " << i;
        }
    }
}

TEST_F(RenderCharTrace, CurrentColourEndsAtTheForeColour) {
    // The three low bits of mask walk through all eight flag combinations: bit 0 is shadow, bit 1
    // bold and bit 2 gradient. Mask 5, for example, is shadow and gradient without bold.
    for (int mask = 0; mask < 8; ++mask) {
        font.shadow = mask & 1;
        font.bold = (mask >> 1) & 1;
        font.gradient = (mask >> 2) & 1;
        // Starts from a colour unlike the fore colour, so the check fails if the draw leaves the
        // current colour untouched.
        glColor4f(0.9f, 0.1f, 0.2f, 0.3f);
        fontRenderChar('g', 10, 10, 12);
        GLfloat current[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, current);
        EXPECT_EQ((std::array<float, 4>{current[0], current[1], current[2], current[3]}),
                  rgba(font.foreColor))
            << "shadow " << font.shadow << " bold " << font.bold << " gradient " << font.gradient;
    }
}

// ---- Pixels -----------------------------------------------------------------

using gridfont_support::Picture;

constexpr int kCell = 8;  // texels per cell edge; drawn at size 8, one texel is one pixel

using Rgb = std::array<double, 3>;  // 0..255

// The test font at 32 bits: every cell a colour of its own, a marker in its
// top-left texel.
Picture cellPicture() {
    gridfont_support::CellFontOptions o;
    o.cellSize = kCell;
    return gridfont_support::cellFontPicture(o);
}

// What GL makes of one texel under GL_MODULATE, 0..1 per channel. An 8-bit
// image is an alpha texture: colour 1, alpha the grey (the red channel).
std::array<double, 4> texel(const Picture &pic, bool alphaOnly, int code, int i, int j) {
    // Maps a texel counted from the cell's lower-left corner to the picture, whose rows count from
    // the top. For code 65, i = 0 and j = 0 this gives x = 1 * 8 + 0 = 8 and y = 4 * 8 + 7 = 39,
    // the lowest row of the cell.
    const int x = (code % 16) * kCell + i;
    const int y = (code / 16) * kCell + (kCell - 1 - j);  // j counts up from the cell's bottom
    const std::array<std::uint8_t, 4> p = pic.at(x, y);
    if (alphaOnly) return {1.0, 1.0, 1.0, p[0] / 255.0};
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

// One expected pass of size kCell with its lower-left corner at (x, y) in window pixels. It
// carries a single tint for the whole quad, so it cannot describe a gradient.
struct DrawnQuad {
    int code;
    int x, y;
    Color4f tint;
};

// The expected contents of a window region, built by blending passes in drawing order. blend takes
// window coordinates and subtracts the region's origin, while at takes coordinates local to the
// region. Values stay doubles between passes, so the 8-bit rounding done by the framebuffer has to
// be absorbed by the tolerance of the comparison.
class Image {
public:
    Image(int x0, int y0, int w, int h, Rgb background)
        : x0_(x0), y0_(y0), w_(w), h_(h), px_(static_cast<size_t>(w * h), background) {}

    // An unsheared size-8 quad blended over the image as GL blends it with
    // GL_SRC_ALPHA / GL_ONE_MINUS_SRC_ALPHA.
    void blend(const Picture &pic, bool alphaOnly, const DrawnQuad &p) {
        for (int j = 0; j < kCell; ++j) {
            for (int i = 0; i < kCell; ++i) {
                const int x = p.x + i - x0_, y = p.y + j - y0_;
                // Pixels outside the region are dropped, which also keeps at, which does no range
                // check of its own, within px_.
                if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
                const std::array<double, 4> t = texel(pic, alphaOnly, p.code, i, j);
                const double src[4] = {t[0] * p.tint.r, t[1] * p.tint.g, t[2] * p.tint.b,
                                       t[3] * p.tint.a};
                Rgb &d = at(x, y);
                // Source alpha weighs the new colour against what is already there. A channel of
                // 0.5 at alpha 0.5 over 255 gives 0.5 * 255 * 0.5 + 255 * 0.5 = 191.25.
                // Destination alpha plays no part in these blend factors, so only three channels
                // are kept.
                for (int c = 0; c < 3; ++c) d[c] = src[c] * 255.0 * src[3] + d[c] * (1.0 - src[3]);
            }
        }
    }
    Rgb &at(int x, int y) { return px_[static_cast<size_t>(y * w_ + x)]; }
    int x0() const { return x0_; }
    int y0() const { return y0_; }
    int w() const { return w_; }
    int h() const { return h_; }

private:
    int x0_, y0_, w_, h_;
    std::vector<Rgb> px_;
};

class RenderCharPixels : public gridfont_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fontReset();
        gltrace::Paused p;
        // The pixel projection fontDrawString installs, over a 640 x 480 viewport.
        glViewport(0, 0, gridfont_support::kContextWidth, gridfont_support::kContextHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel with the origin at the lower left, so integer vertices fall on
        // pixel edges and a size-8 quad covers exactly 8 x 8 pixel centres. GL_MODELVIEW is then
        // made current and reset, so no earlier transform shifts the quads.
        glOrtho(0, gridfont_support::kContextWidth, 0, gridfont_support::kContextHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Dithering could move colours away from the computed values. TearDown turns it back on,
        // which is GL's default.
        glDisable(GL_DITHER);
        // Smooth shading makes GL interpolate between the lower and upper edge colours; flat
        // shading would take one vertex colour for a whole primitive and lose the gradient.
        glShadeModel(GL_SMOOTH);
        glScissor(0, 0, gridfont_support::kContextWidth, gridfont_support::kContextHeight);
        clear({0, 0, 0});
    }

    void TearDown() override {
        {
            gltrace::Paused p;
            // The texture is deleted before the base TearDown runs, and the inner block ends the
            // pause before that call too.
            if (font.texture != 0) glDeleteTextures(1, &font.texture);
            glEnable(GL_DITHER);
        }
        GLTest::TearDown();
    }

    static void clear(Rgb rgb) {
        gltrace::Paused p;
        // glClear obeys the scissor test, so a scissor left enabled would keep old pixels outside
        // its box. The test stays disabled afterwards.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(static_cast<float>(rgb[0] / 255), static_cast<float>(rgb[1] / 255),
                     static_cast<float>(rgb[2] / 255), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Writes the picture as a TGA of the given depth to the temporary directory and loads it as
    // the font. The tests use depth 32 for coloured cells and depth 8 for an alpha texture.
    void load(const Picture &pic, int depth) {
        const std::string path =
            gridfont_support::tgaFromPicture(pic, depth).writeTo(dir_, "font.tga");
        ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
    }

    // Inside the text state with the font texture bound, as the string
    // drawer runs its glyphs.
    static void drawInTextState(const std::function<void()> &draw) {
        fontSetModes(1);
        glBindTexture(GL_TEXTURE_2D, font.texture);
        draw();
        fontSetModes(2);
        // GL keeps an error flag until it is queried, so this one check after leaving the text
        // state covers the mode changes, the bind and the draw.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Framebuffer pixels, x from the left and y from the bottom.
    struct Pixels {
        int x0, y0, w, h;
        std::vector<unsigned char> rgba;
        // Takes window coordinates, which must lie inside the block that was read, and drops
        // alpha. For a block at (90, 45) that is 40 wide, pixel (100, 50) starts at byte (5 * 40 +
        // 10) * 4 = 840.
        Rgb at(int x, int y) const {
            const size_t k = (static_cast<size_t>(y - y0) * static_cast<size_t>(w) +
                              static_cast<size_t>(x - x0)) * 4;
            return {double(rgba[k]), double(rgba[k + 1]), double(rgba[k + 2])};
        }
    };
    static Pixels readBack(int x0, int y0, int w, int h) {
        gltrace::Paused p;
        Pixels out{x0, y0, w, h, std::vector<unsigned char>(static_cast<size_t>(w * h * 4))};
        // Rows are packed without padding, as the index in Pixels::at assumes; the alignment then
        // goes back to GL's default of 4.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return out;
    }

    // Every pixel of `want` against the framebuffer, within `tolerance`.
    static ::testing::AssertionResult matches(Image &want, double tolerance = 2.0) {
        const Pixels got = readBack(want.x0(), want.y0(), want.w(), want.h());
        std::ostringstream bad;
        int mismatches = 0;
        for (int y = 0; y < want.h(); ++y) {
            for (int x = 0; x < want.w(); ++x) {
                const Rgb e = want.at(x, y);
                // The expected image is indexed locally and the framebuffer copy by window
                // position, hence the added origin.
                const Rgb g = got.at(want.x0() + x, want.y0() + y);
                bool ok = true;
                for (int c = 0; c < 3; ++c) ok = ok && std::fabs(e[c] - g[c]) <= tolerance;
                // The counter goes up only for a failing pixel, because && skips the increment
                // otherwise. All mismatches are counted, but only the first eight are listed.
                if (!ok && ++mismatches <= 8) {
                    bad << "  (" << want.x0() + x << "," << want.y0() + y << ") got " << g[0]
                        << "," << g[1] << "," << g[2] << " want " << e[0] << "," << e[1] << ","
                        << e[2] << "\n";
                }
            }
        }
        if (mismatches == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << mismatches << " pixels differ:\n" << bad.str();
    }

    static bool near(const Rgb &a, const Rgb &b, double tolerance = 2.0) {
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a[c] - b[c]) > tolerance) return false;
        return true;
    }

    gridfont_support::TempDir dir_;
};

constexpr Color4f kWhite{1, 1, 1, 1};

TEST_F(RenderCharPixels, CellAppearsAtItsPlaceInItsColour) {
    const Picture pic = cellPicture();
    load(pic, 32);
    const DrawnQuad rows[] = {
        {65, 100, 50, kWhite},
        {200, 300, 200, {1.0f, 0.5f, 0.25f, 1.0f}},
        {255, 600, 400, {0.5f, 1.0f, 1.0f, 1.0f}},
        {16, 20, 20, kWhite},
    };
    for (const DrawnQuad &row : rows) {
        clear({0, 0, 0});
        font.foreColor = row.tint;
        drawInTextState([&] { fontRenderChar(row.code, row.x, row.y, kCell); });
        // The cell and a ring of background around it.
        Image want(row.x - 4, row.y - 4, kCell + 8, kCell + 8, {0, 0, 0});
        want.blend(pic, false, row);
        EXPECT_TRUE(matches(want)) << "code " << row.code << " at (" << row.x << "," << row.y << ")";
    }
}

TEST_F(RenderCharPixels, ShadowSitsBelowTheGlyphAndBoldDoublesIt) {
    const Picture pic = cellPicture();
    load(pic, 32);
    const Color4f shadow{0.0f, 0.25f, 1.0f, 1.0f};
    struct Row {
        int shadow, bold;
        std::vector<DrawnQuad> passes;  // what GL should have drawn, in order
    };
    const Row rows[] = {
        {1, 0, {{65, 101, 51, shadow}, {65, 100, 50, kWhite}}},
        {0, 1, {{65, 100, 50, kWhite}, {65, 101, 50, kWhite}}},
        {1, 1, {{65, 102, 51, shadow}, {65, 100, 50, kWhite}, {65, 101, 50, kWhite}}},
    };
    for (const Row &row : rows) {
        clear({0, 0, 0});
        // Clears the flags of the previous row. The expected passes are white though no fore
        // colour is set here, so the test relies on fontReset giving a white fore colour and
        // leaving the loaded texture usable.
        fontReset();
        font.shadowColor = shadow;
        font.shadow = row.shadow;
        font.bold = row.bold;
        drawInTextState([] { fontRenderChar(65, 100, 50, kCell); });
        // The region spans x 96 to 113 and y 46 to 63. The furthest pass starts at (102, 51) and
        // ends at pixel (109, 58), so background remains on every side.
        Image want(96, 46, 18, 18, {0, 0, 0});
        for (const DrawnQuad &p : row.passes) want.blend(pic, false, p);
        EXPECT_TRUE(matches(want)) << "shadow " << row.shadow << " bold " << row.bold;
    }
}

// A slant of 8 over a height of 8 moves each row one pixel further, and a row's centre line lies
// half a pixel up. Row j therefore starts at 100 + j + 0.5: row 0 covers 100.5 to 108.5, row 4
// covers 104.5 to 112.5 and row 7 covers 107.5 to 115.5. The sampled and the black columns follow
// from these spans.
TEST_F(RenderCharPixels, ItalicsShearTheUpperEdgeToTheRight) {
    const Picture pic = cellPicture();
    load(pic, 32);
    font.italics = 8;
    drawInTextState([] { fontRenderChar(65, 100, 50, kCell); });
    const Pixels got = readBack(90, 45, 40, 20);
    const Rgb black{0, 0, 0};
    auto cellColour = [&](int j) {  // an interior texel of row j (from the bottom) of cell 65
        // Column 3 avoids the marker in the cell's top-left texel, which would otherwise give the
        // wrong colour for row 7.
        const std::array<double, 4> t = texel(pic, false, 65, 3, j);
        return Rgb{t[0] * 255, t[1] * 255, t[2] * 255};
    };
    // The bottom row stays on the cell; sample away from its slanted ends.
    for (int x = 101; x <= 106; ++x) EXPECT_TRUE(near(got.at(x, 50), cellColour(0))) << "x " << x;
    EXPECT_TRUE(near(got.at(98, 50), black));
    EXPECT_TRUE(near(got.at(109, 50), black));
    // The top row is shifted by 7.5 pixels at its centre line.
    for (int x = 109; x <= 114; ++x) EXPECT_TRUE(near(got.at(x, 57), cellColour(7))) << "x " << x;
    EXPECT_TRUE(near(got.at(105, 57), black));
    EXPECT_TRUE(near(got.at(117, 57), black));
    // Halfway up, halfway across.
    for (int x = 105; x <= 110; ++x) EXPECT_TRUE(near(got.at(x, 54), cellColour(4))) << "x " << x;
    EXPECT_TRUE(near(got.at(102, 54), black));
}

TEST_F(RenderCharPixels, GradientRunsFromGradientColourAtTheBottomToForeColourAtTheTop) {
    // An opaque white alpha font, so the pixels are the vertex colours.
    Picture white;
    white.width = white.height = 16 * kCell;
    white.rgba.assign(static_cast<size_t>(white.width * white.height * 4), 255);
    load(white, 8);
    const int size = 64;
    font.gradient = 1;
    font.gradientColor = {0.0f, 0.25f, 1.0f, 1.0f};
    font.foreColor = {1.0f, 0.75f, 0.0f, 1.0f};
    drawInTextState([&] { fontRenderChar('A', 100, 50, size); });

    const Pixels got = readBack(100, 50, size, size);
    const Rgb bottom{0, 0.25 * 255, 255}, top{255, 0.75 * 255, 0};
    Rgb previous{};
    for (int j = 0; j < size; ++j) {
        const Rgb px = got.at(100 + size / 2, 50 + j);
        // GL samples at pixel centres, so row j lies (j + 0.5) / 64 of the way up. Row 0 has t of
        // about 0.008, which gives red about 2 and blue about 253.
        const double t = (j + 0.5) / size;
        Rgb lerp;
        for (int c = 0; c < 3; ++c) lerp[c] = bottom[c] + (top[c] - bottom[c]) * t;
        EXPECT_TRUE(near(px, lerp, 3.0))
            << "row " << j << ": " << px[0] << "," << px[1] << "," << px[2];
        if (j > 0) {
            // Red and green rise and blue falls from bottom to top, so neighbouring rows must
            // never step backwards, even by an amount the tolerance above would let through.
            EXPECT_GE(px[0], previous[0]) << "row " << j;
            EXPECT_GE(px[1], previous[1]) << "row " << j;
            EXPECT_LE(px[2], previous[2]) << "row " << j;
        }
        previous = px;
        // Each row is one colour across the cell.
        EXPECT_TRUE(near(got.at(100 + 3, 50 + j), px, 1.0)) << "row " << j;
    }
    // The outermost rows lie half a row inside the edges and so are about 2 levels away from the
    // pure end colours; the wider tolerance leaves room for that plus rounding.
    EXPECT_TRUE(near(got.at(150, 50), bottom, 4.0));
    EXPECT_TRUE(near(got.at(150, 50 + size - 1), top, 4.0));
}

// An alpha texture adds no colour of its own, so the tint gives the colour and the grey multiplied
// by the tint's alpha gives the coverage. With a grey of 102 and the second tint, alpha is 0.4 *
// 0.5 = 0.2, and white turns into red 204, green 229.5 and blue 255.
TEST_F(RenderCharPixels, AlphaFontTakesTheVertexColourWithTheImageAsAlpha) {
    const Picture pic = cellPicture();
    load(pic, 8);
    ASSERT_EQ(texFormat, GL_ALPHA);
    const DrawnQuad rows[] = {
        {200, 100, 50, {1.0f, 0.5f, 0.0f, 1.0f}},
        {120, 100, 50, {0.0f, 0.5f, 1.0f, 0.5f}},
    };
    for (const DrawnQuad &row : rows) {
        // Over white, an alpha image and a grey (luminance) image come apart.
        clear({255, 255, 255});
        font.foreColor = row.tint;
        drawInTextState([&] { fontRenderChar(row.code, row.x, row.y, kCell); });
        Image want(row.x - 4, row.y - 4, kCell + 8, kCell + 8, {255, 255, 255});
        want.blend(pic, true, row);
        EXPECT_TRUE(matches(want)) << "code " << row.code;
    }
}

}  // namespace
