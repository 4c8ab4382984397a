// Spacing modes on the real context: advances from the ink each load finds,
// for fonts of the shapes real grid fonts have, checked against the
// framebuffer; measuring against the drawn ink; the setting's lifetime; no
// drift along a long line; the default font set as type.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gltrace.h"
#include "grid_fonts.h"
#include "gridfont.h"
#include "tga_writer.h"
#include "trace_quads.h"

namespace {

using gridfont_support::GridFontLook;
using gridfont_support::GridFontShape;
using Rgba = std::array<std::uint8_t, 4>;

constexpr int kWidth = gridfont_support::kContextWidth;
constexpr int kHeight = gridfont_support::kContextHeight;

// The ink of a framebuffer: a bounding box, and per pixel whether it is ink.
struct Frame {
    std::vector<Rgba> px = std::vector<Rgba>(static_cast<size_t>(kWidth) * kHeight);
    GridFontLook look;

    bool ink(int x, int y) const { return gridfont_support::isInkPixel(look, px[static_cast<size_t>(y) * kWidth + x]); }

    // Ink runs along row y: [first, last] column of each.
    std::vector<std::array<int, 2>> runs(int y) const {
        std::vector<std::array<int, 2>> out;
        for (int x = 0; x < kWidth; ++x) {
            if (!ink(x, y)) continue;
            if (!out.empty() && out.back()[1] == x - 1)
                out.back()[1] = x;
            else
                out.push_back({x, x});
        }
        return out;
    }

    // left, bottom, right (exclusive), top (exclusive); all 0 without ink.
    std::array<int, 4> box() const {
        std::array<int, 4> b{kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (ink(x, y)) {
                    b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
                }
        return b[2] == 0 ? std::array<int, 4>{0, 0, 0, 0} : b;
    }
};

class SpacingTest : public gridfont_support::GLTest {
protected:
    void TearDown() override {
        fontSpacing(GRIDFONT_SPACING_CELL);
        GLTest::TearDown();
    }

    void load(const GridFontShape &shape) {
        const std::string path = gridfont_support::gridFontTga(shape).writeTo(dir_, shape.name + ".tga");
        ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK) << shape.name;
        look_ = shape.look;
    }

    // Clears to mid grey (so that a font's own background shows), draws
    // `text` in white and reads the picture back.
    Frame draw(int x, int y, int size, const std::string &text, void (*style)() = nullptr) {
        gltrace::Paused p;
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        if (look_ != GridFontLook::kBlackOnWhite) glClearColor(0, 0, 0, 1);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        fontSize(size);
        if (style) style();
        fontDrawString(x, y, "%s", text.c_str());
        Frame f;
        f.look = look_;
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, f.px.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return f;
    }

    gridfont_support::TempDir dir_;
    GridFontLook look_ = GridFontLook::kGrey;
};

const GridFontShape kShapes[] = {
    {"console_8x16", 8, 16, GridFontLook::kGrey},
    {"grey_8x8", 8, 8, GridFontLook::kGrey},
    {"white_on_black_24", 32, 32, GridFontLook::kWhiteOnBlack},
    {"black_on_white_24", 32, 32, GridFontLook::kBlackOnWhite},
    {"colour_opaque_32", 16, 16, GridFontLook::kColourOpaque},
    {"alpha_32", 16, 16, GridFontLook::kAlpha},
    {"grey_outlined", 16, 16, GridFontLook::kGreyOutlined},
};

int inkWidth(const GridFontShape &s, int code) {
    const std::array<int, 2> ink = gridfont_support::texelInk(s, code);
    return ink[1] - ink[0] + 1;
}

// At a size of one pixel per texel: the advances follow the ink, MONO's
// blocks and box lines join up and its advance stays within the cell, and
// PROPORTIONAL's glyphs stand apart. These glyphs are upright rectangles, so
// every side lies on its ink box: every glyph gets the same gap, and no pair
// kerns.
TEST_F(SpacingTest, FontsOfRealShapesSetByTheirInk) {
    for (const GridFontShape &shape : kShapes) {
        SCOPED_TRACE(shape.name);
        load(shape);
        const int size = shape.cellHeight;
        fontSize(size);

        fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
        const float gap = fontGlyphAdvance('n') - static_cast<float>(inkWidth(shape, 'n'));
        EXPECT_GE(gap, 1.0f) << "letters must keep apart";
        EXPECT_GT(fontGlyphAdvance('m'), static_cast<float>(inkWidth(shape, 'm')));
        EXPECT_LT(gap, static_cast<float>(inkWidth(shape, 'n'))) << "the gap is a share of an n";
        // Where the background paints, each side takes at most the empty
        // columns beside the ink, in whole texels: a glyph's quad stays
        // inside its cell and shows it texel for texel.
        const bool opaque = gridfont_support::depthOf(shape.look) == 24 || shape.look == GridFontLook::kColourOpaque;
        const float half = opaque ? std::floor(gap / 2) : gap / 2;
        auto sides = [&](int code) {
            const std::array<int, 2> ink = gridfont_support::texelInk(shape, code);
            if (!opaque) return std::array<float, 2>{half, half};
            return std::array<float, 2>{std::min(half, static_cast<float>(ink[0])),
                                        std::min(half, static_cast<float>(shape.cellWidth - 1 - ink[1]))};
        };
        for (int code : {int('i'), int('l'), int('m'), int('W'), int('a')})
            EXPECT_EQ(fontGlyphAdvance(code), static_cast<float>(inkWidth(shape, code)) + sides(code)[0] + sides(code)[1])
                << char(code);
        EXPECT_LT(fontGlyphAdvance('i'), fontGlyphAdvance('m'));
        const float wordSpace = fontGlyphAdvance(' ');
        EXPECT_GT(wordSpace, gap);
        EXPECT_LT(wordSpace, fontGlyphAdvance('m'));
        for (int code : {0, 200}) EXPECT_EQ(fontGlyphAdvance(code), wordSpace) << "empty code " << code;
        EXPECT_EQ(fontKerningPair('W', 'a'), 0.0f);

        fontSpacing(GRIDFONT_SPACING_MONO);
        const int widest = inkWidth(shape, 'W');
        const int step = std::min(widest + 1, shape.cellWidth);
        for (int code = 32; code <= 126; ++code)
            ASSERT_EQ(fontGlyphAdvance(code), static_cast<float>(step)) << "code " << code;

        // Half way up the cell every glyph here is one solid run of ink.
        const int y0 = 100, mid = y0 + size / 2;
        const Frame blocks = draw(20, y0, size, "\xDB\xDB\xDB\xC5\xC4\xC4");
        const auto blockRuns = blocks.runs(mid);
        ASSERT_EQ(blockRuns.size(), 1u) << "MONO blocks and box lines leave a gap";
        EXPECT_EQ(blockRuns[0][1] - blockRuns[0][0] + 1, 6 * step + (shape.cellWidth - step));

        fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
        const std::string word = "mil|Wa";
        const Frame text = draw(20, y0, size, word);
        const auto runs = text.runs(mid);
        ASSERT_EQ(runs.size(), word.size()) << "PROPORTIONAL glyphs touch or overlap";
        fontSize(size);  // drawing reset it
        double pen = 20;
        for (size_t k = 0; k < word.size(); ++k) {
            const auto code = static_cast<unsigned char>(word[k]);
            const int w = inkWidth(shape, code);
            // Each glyph's ink its side past its pen, within the rounding.
            EXPECT_NEAR(runs[k][0], pen + sides(code)[0], 1.0) << "glyph " << k;
            EXPECT_EQ(runs[k][1] - runs[k][0] + 1, w) << "glyph " << k;
            pen += fontGlyphAdvance(code);
        }
    }
}

// Cells taller than wide keep their proportions: 8 x 16 cells drawn 32 high
// are 16 wide, their texels two pixels square.
TEST_F(SpacingTest, NonSquareCellsKeepTheirProportions) {
    load(kShapes[0]);
    for (int mode : {GRIDFONT_SPACING_MONO, GRIDFONT_SPACING_PROPORTIONAL}) {
        fontSpacing(mode);
        std::vector<gltrace::Call> calls;
        {
            gltrace::Scope trace;
            fontSize(32);
            fontDrawString(0, 0, "mW");
            calls = gltrace::calls();
        }
        const std::vector<gridfont_support::Quad> quads = gridfont_support::quadsOf(calls);
        ASSERT_EQ(quads.size(), 2u);
        for (const gridfont_support::Quad &q : quads) {
            EXPECT_EQ(q.height, 32);
            EXPECT_EQ(q.width, 16) << "mode " << mode;
        }
        // Twice the size, twice the advance: texels are square pixels at any size.
        fontSize(16);
        const float single = fontGlyphAdvance('m');
        fontSize(32);
        EXPECT_EQ(fontGlyphAdvance('m'), 2.0f * single) << "mode " << mode;
    }
}

// fontMeasureString's box against the ink drawn: the ink lies inside it and
// reaches it but for the last glyph's gap (2 px here) and a pixel of rounding.
TEST_F(SpacingTest, MeasureAgreesWithTheDrawnInk) {
    const GridFontShape shape = kShapes[0];
    load(shape);
    struct Case {
        const char *name;
        std::string text;
        bool region;
    };
    const Case cases[] = {
        {"plain", "WimW", false},
        {"markup", "W\\c(255 255 255)im\\i-mW", false},
        {"tab", "W\tmW", false},
        {"newlines", "Wm\nWmimW\nW", false},
        {"region wrap", "WimW WimW WimW mW", true},
    };
    const int size = 32, x = 40, y = 300;
    for (int mode : {GRIDFONT_SPACING_MONO, GRIDFONT_SPACING_PROPORTIONAL}) {
        fontSpacing(mode);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == GRIDFONT_SPACING_MONO ? " MONO" : " PROPORTIONAL"));
            auto style = c.region ? +[] { fontRegion(30, 400, 220, 300); } : nullptr;
            fontSize(size);
            if (style) style();
            int w = -1, h = -1;
            fontMeasureString(&w, &h, "%s", c.text.c_str());
            const Frame f = draw(x, y, size, c.text, style);
            const std::array<int, 4> ink = f.box();
            const int left = c.region ? 30 : x, top = c.region ? 400 : y + size;
            EXPECT_GE(ink[0], left);
            EXPECT_LE(ink[0] - left, 2) << "the ink starts late";
            EXPECT_LE(ink[2], left + w);
            EXPECT_LE(left + w - ink[2], 2 + 1) << "measured " << w;
            EXPECT_EQ(ink[3], top);
            EXPECT_EQ(ink[1], top - h) << "measured height " << h;
        }
    }
}

// A setting of the library: kept across fontReset, drawing and loads; an
// unknown mode changes nothing. The ink is each successful load's own.
TEST_F(SpacingTest, SettingPersistsAndLoadsReplaceTheInk) {
    load(kShapes[1]);  // 8 x 8 cells
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    fontSize(8);
    fontReset();
    fontDrawString(0, 0, "x");
    fontSpacing(-1);
    fontSpacing(3);
    // The size is back at 12, the mode is not: texels of 1.5 px.
    const float at12 = fontGlyphAdvance('i');
    fontSize(8);
    const float at8 = fontGlyphAdvance('i');
    EXPECT_NE(at8, 8.0f) << "still PROPORTIONAL";
    EXPECT_EQ(at12, 1.5f * at8);

    GridFontShape outlined = kShapes[6];  // 16 x 16 cells, 'i' 6 texels with its outline
    load(outlined);
    fontSize(16);
    const float gap = fontGlyphAdvance('n') - static_cast<float>(inkWidth(outlined, 'n'));
    EXPECT_EQ(fontGlyphAdvance('i'), static_cast<float>(inkWidth(outlined, 'i')) + gap);

    // A failed load keeps the font and its ink.
    EXPECT_EQ(fontLoad(dir_.file("missing.tga").c_str()), GRIDFONT_ERR_OPEN);
    EXPECT_EQ(fontGlyphAdvance('i'), static_cast<float>(inkWidth(outlined, 'i')) + gap);
    fontSpacing(GRIDFONT_SPACING_CELL);
    EXPECT_EQ(fontGlyphAdvance('i'), 16.0f);
    EXPECT_EQ(fontGlyphAdvance(256), 0.0f);
    EXPECT_EQ(fontGlyphAdvance(-1), 0.0f);
}

// PROPORTIONAL text in a region with word wrap breaks only between words and
// keeps its ink inside the region; a centred two-line label is centred line
// by line.
TEST_F(SpacingTest, WordWrapAndCentringOnTheDrawnInk) {
    load(kShapes[0]);  // 8 x 16 cells; at 32 px a texel is 2 px
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    const int left = 20, top = 460, width = 90, size = 32;
    auto region = [] {
        fontRegion(20, 460, 90, 400);
        fontWrapWords();
    };
    const std::string paragraph = "mil Wil lim mil Wim lil mim Wll";
    fontSize(size);
    region();
    int w = 0, h = 0;
    fontMeasureString(&w, &h, "%s", paragraph.c_str());
    const Frame f = draw(0, 0, size, paragraph, +region);
    const std::array<int, 4> box = f.box();
    EXPECT_GE(box[0], left);
    EXPECT_LE(box[2], left + width);
    const int lines = h / size;
    EXPECT_GE(lines, 3);
    for (int line = 0; line < lines; ++line) {
        const auto runs = f.runs(top - size * line - size / 2);
        ASSERT_FALSE(runs.empty()) << "line " << line;
        // The first glyph's ink half a gap in (a space would put it a word space in).
        EXPECT_LE(runs.front()[0] - left, 2) << "line " << line << " starts with a space";
        EXPECT_EQ(runs.size() % 3, 0u) << "line " << line << " breaks inside a word";
    }

    fontSize(size);
    fontAlign(GRIDFONT_ALIGN_CENTER);
    const Frame label = draw(320, 300, size, "Wm\nWmmW", +[] { fontAlign(GRIDFONT_ALIGN_CENTER); });
    for (int line = 0; line < 2; ++line) {
        const auto runs = label.runs(300 - size * line + size / 2);
        ASSERT_FALSE(runs.empty());
        // Each glyph's gap is half on either side: the ink's middle is the line's.
        const double middle = (runs.front()[0] + runs.back()[1] + 1) / 2.0;
        EXPECT_NEAR(middle, 320, 1.5) << "line " << line;
    }
}

#ifdef GRIDFONT_DEFAULT_FONT_PATH
// The default font (DejaVu Sans) set as type: the word takes at most 0.55
// (PROPORTIONAL) and 0.9 (MONO: the widest ASCII ink, 'W', is 0.8 of a cell)
// of its width in cells; 'i' is narrower than 'm'.
TEST_F(SpacingTest, DefaultFontSetsAsType) {
    ASSERT_EQ(fontLoad(GRIDFONT_DEFAULT_FONT_PATH), GRIDFONT_OK);
    auto width = [](int mode) {
        fontSpacing(mode);
        int w = 0;
        fontMeasureString(&w, nullptr, "gridfont");
        return w;
    };
    const int cell = width(GRIDFONT_SPACING_CELL);
    EXPECT_EQ(cell, 8 * 12);
    EXPECT_LE(width(GRIDFONT_SPACING_PROPORTIONAL), 0.55 * cell);
    EXPECT_LE(width(GRIDFONT_SPACING_MONO), 0.9 * cell);
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    EXPECT_LT(fontGlyphAdvance('i'), fontGlyphAdvance('m'));
}

// The italic slant: CELL shears every glyph by the font's 8 pixels at any
// size; the other modes by a quarter of the size, as a typeface slants.
TEST_F(SpacingTest, ItalicSlantPerMode) {
    ASSERT_EQ(fontLoad(GRIDFONT_DEFAULT_FONT_PATH), GRIDFONT_OK);
    struct Case {
        int mode, size, slant;
    };
    const Case cases[] = {{GRIDFONT_SPACING_CELL, 32, 8},         {GRIDFONT_SPACING_CELL, 12, 8},
                          {GRIDFONT_SPACING_MONO, 32, 8},         {GRIDFONT_SPACING_MONO, 16, 4},
                          {GRIDFONT_SPACING_PROPORTIONAL, 32, 8}, {GRIDFONT_SPACING_PROPORTIONAL, 16, 4},
                          {GRIDFONT_SPACING_PROPORTIONAL, 13, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.size << " px");
        fontSpacing(c.mode);
        std::vector<gltrace::Call> calls;
        {
            gltrace::Scope trace;
            fontSize(c.size);
            fontDrawString(10, 10, "a\\i+b");
            calls = gltrace::calls();
        }
        const std::vector<gridfont_support::Quad> quads = gridfont_support::quadsOf(calls);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].slant, 0);
        EXPECT_EQ(quads[1].slant, c.slant);
    }
}

// Positions are rounded glyph by glyph from an exact pen: 1022 glyphs end
// where the sum of their advances says, to a pixel.
TEST_F(SpacingTest, LongLineDoesNotDrift) {
    ASSERT_EQ(fontLoad(GRIDFONT_DEFAULT_FONT_PATH), GRIDFONT_OK);
    const std::string line(1022, 'a');
    for (int mode : {GRIDFONT_SPACING_MONO, GRIDFONT_SPACING_PROPORTIONAL}) {
        fontSpacing(mode);
        fontSize(13);  // 13/32 px a texel: not a whole number of pixels a glyph
        const double advance = fontGlyphAdvance('a');
        ASSERT_NE(advance, std::floor(advance)) << "a whole-pixel advance cannot show drift";
        int w = 0;
        fontMeasureString(&w, nullptr, "%s", line.c_str());
        EXPECT_NEAR(w, 1022 * advance, 1.0) << "mode " << mode;

        std::vector<gltrace::Call> calls;
        {
            gltrace::Scope trace;
            fontWalkString(line.c_str(), 0, 0, nullptr);  // no right limit
            calls = gltrace::calls();
        }
        const std::vector<gridfont_support::Quad> quads = gridfont_support::quadsOf(calls);
        ASSERT_EQ(quads.size(), 1022u);
        const gridfont_support::Quad &first = quads.front(), &last = quads.back();
        EXPECT_NEAR(last.x - first.x, 1021 * advance, 1.0) << "mode " << mode;
    }
}
#endif

}  // namespace
