// Cells fitted to the face: the line fills a cell's height and a monospaced
// face's advance its width; every glyph is drawn whole, at the block's em,
// where its left edge and the baseline say; box drawing and blocks fill
// their cells; the cell size and the grid follow the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "face_reference.h"
#include "fills_cell.h"

#include FT_OUTLINE_H
#include "gl_fixture.h"
#include "gridfont.h"
#include "made_font.h"
#include "temp_dir.h"
#include "text/code_pages.h"

namespace {

using gridfont_support::TempDir;
using tooltest::FaceReference;
using tooltest::MadeFont;

const std::string &kSans = tooltest::kSansTtf;
const std::string &kMono = tooltest::kMonoTtf;
const std::string &kSerif = tooltest::kSerifTtf;

struct FitCase {
    const char *name;
    std::string ttf;
    std::vector<std::string> args;
    const gridfont::codepage::CodePageTable *table;
    bool shrunk;  // some glyph is wider than the line is high: the em gives way
};

void PrintTo(const FitCase &c, std::ostream *os) { *os << c.name; }

class FontMakerFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(FontMakerFit, DrawsEveryGlyphWholeWhereTheBlockSays) {
    const FitCase &c = GetParam();
    TempDir dir;
    const MadeFont f = tooltest::makeFont(dir.file("font.tga"), c.args, c.ttf);
    ASSERT_EQ(f.failure(), "");
    const tooltest::Block &b = f.block;
    const int w = b.cellWidth, h = b.cellHeight;
    // The block's em is the one up the cell; a monospaced face stretched to
    // its cell has another across, found from the advance.
    long emAcross = 0;
    if (b.flags != 0) emAcross = b.em * b.codes['M'].advance / FaceReference(c.ttf, b.em).advance('M');
    const FaceReference face(c.ttf, b.em, emAcross);

    bool widthNeeded = false;
    for (int code = 0; code < 256; ++code) {
        const char32_t ch = (*c.table)[static_cast<std::size_t>(code)];
        if (b.codes[code].flags == 0) continue;
        long outside = 0;
        const std::vector<int> want =
            face.draw(ch, -b.codes[code].left, b.baseline, w, h, FT_RENDER_MODE_NORMAL, outside);
        if (!gridfont_make::fillsItsCell(ch)) {
            EXPECT_EQ(outside, 0) << "code " << code << " is clipped";
        }
        int worst = 0, first = w, last = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int got = f.cellTexel(code, x, y), expected = want[static_cast<std::size_t>(y * w + x)];
                worst = std::max(worst, std::abs(got - expected));
                if (expected > 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        // Within 1/32 of a texel's coverage: drawn at the same em, at the
        // pen and baseline the block gives.
        EXPECT_LE(worst, 8) << "code " << code;
        if (gridfont_make::fillsItsCell(ch) || last < first) continue;
        widthNeeded = widthNeeded || last - first + 1 >= w - 1;
        // The empty border across, wherever the ink leaves room for it.
        if (last - first + 1 <= w - 2) {
            EXPECT_TRUE(first >= 1 && last <= w - 2) << "code " << code;
        }
    }
    if (c.shrunk) {
        EXPECT_LT(b.ascent + b.descent, h * 64 - 32);
        EXPECT_TRUE(widthNeeded) << "the em shrank, yet no glyph needs the cell's width";
    } else {
        EXPECT_NEAR(b.ascent + b.descent, h * 64, 1);
    }
}

using gridfont::codepage::kCp1252;
using gridfont::codepage::kCp437;
using gridfont::codepage::kLatin1;

const FitCase kFitCases[] = {
    {"SansLatin1", kSans, {}, &kLatin1, false},
    {"SansLatin1Size8", kSans, {"-s", "8"}, &kLatin1, false},
    // The per mille sign is wider than the line is high.
    {"SansCp1252", kSans, {"-c", "cp1252"}, &kCp1252, true},
    // The blocks overhang the line; they are clipped, the em stays.
    {"SansCp437", kSans, {"-c", "cp437", "-s", "16"}, &kCp437, false},
    {"SerifLatin1", kSerif, {}, &kLatin1, false},
    {"MonoCp1252TallCells", kMono, {"-c", "cp1252", "-s", "8x32"}, &kCp1252, false},
};

INSTANTIATE_TEST_SUITE_P(Faces, FontMakerFit, ::testing::ValuesIn(kFitCases),
                         [](const ::testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

// A monospaced face in cells of its own aspect: the advance is the cell's
// width and the line its height, so block and box-drawing glyphs fill the
// cell to its edges and join their neighbours.
TEST(FontMakerFitMono, BlocksAndLinesReachTheCellEdges) {
    TempDir dir;
    const MadeFont f = tooltest::makeFont(dir.file("font.tga"), {"-c", "cp437", kMono});
    ASSERT_EQ(f.failure(), "");
    ASSERT_EQ(f.block.cellWidth, 16);
    ASSERT_EQ(f.block.cellHeight, 32);
    int unfilled = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) unfilled += f.cellTexel(0xDB, x, y) != 255;  // U+2588 full block
    EXPECT_EQ(unfilled, 0);
    bool across = false, upDown = false;
    for (int y = 0; y < 32; ++y) across = across || (f.cellTexel(0xC4, 0, y) == 255 && f.cellTexel(0xC4, 15, y) == 255);
    for (int x = 0; x < 16; ++x) upDown = upDown || (f.cellTexel(0xB3, x, 0) == 255 && f.cellTexel(0xB3, x, 31) == 255);
    EXPECT_TRUE(across) << "U+2500 does not reach both side edges";
    EXPECT_TRUE(upDown) << "U+2502 does not reach the top and the bottom edge";
}

// 'H' stands 0.63 of the line high in both faces (cap height 1493 of a
// 2384-unit line) at the em the block gives, which the glyphs are drawn at
// (above): the line, not the em, is the cell.
TEST(FontMakerFitProportional, CapitalsAreSixTenthsOfTheLine) {
    for (const std::string &ttf : {kSans, kSerif}) {
        for (int size : {8, 16, 32}) {
            TempDir dir;
            const MadeFont f = tooltest::makeFont(dir.file("font.tga"), {"-s", std::to_string(size)}, ttf);
            ASSERT_EQ(f.failure(), "");
            const FaceReference face(ttf, f.block.em);
            ASSERT_EQ(FT_Load_Char(face.face(), 'H', FT_LOAD_NO_HINTING), 0);
            FT_BBox box{};
            FT_Outline_Get_CBox(&face.face()->glyph->outline, &box);
            EXPECT_NEAR(static_cast<double>(box.yMax - box.yMin) / (64 * size), 0.626, 0.005) << ttf << " at " << size;
        }
    }
}

struct SizeCase {
    const char *name;
    std::string ttf;
    std::vector<std::string> args;
    int width, height, rows, cols, cellWidth, cellHeight;
};

void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.name; }

class FontMakerSizes : public gridfont_support::GLTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FontMakerSizes, MakeTheImageTheOptionsAskForAndItLoads) {
    const SizeCase &c = GetParam();
    TempDir dir;
    const MadeFont f = tooltest::makeFont(dir.file("font.tga"), c.args, c.ttf);
    ASSERT_EQ(f.failure(), "");
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.height, c.height);
    EXPECT_EQ(f.block.rows, c.rows);
    EXPECT_EQ(f.block.cols, c.cols);
    EXPECT_EQ(f.block.cellWidth, c.cellWidth);
    EXPECT_EQ(f.block.cellHeight, c.cellHeight);
    EXPECT_EQ(fontLoadEx(f.path.c_str(), c.rows, c.cols), GRIDFONT_OK);
}

const SizeCase kSizeCases[] = {
    // A monospaced face's cell width: the power of two nearest to its
    // advance at that line (DejaVu Sans Mono: 0.52 of it).
    {"MonoHeightOnly", kMono, {"-s", "16"}, 128, 256, 16, 16, 8, 16},
    {"MonoBothGiven", kMono, {"-s", "32x32"}, 512, 512, 16, 16, 32, 32},
    {"MonoGridGiven", kMono, {"-s", "32", "-g", "8x32"}, 512, 256, 8, 32, 16, 32},
    // Without a grid, 16 x 16 when it fits, else the squarest image.
    {"TallCells", kSans, {"-s", "16x64"}, 512, 512, 8, 32, 16, 64},
    {"WideCells", kSans, {"-s", "64x16"}, 512, 512, 32, 8, 64, 16},
    {"ThinCells", kSans, {"-s", "2x512"}, 512, 512, 1, 256, 2, 512},
    {"TinyCells", kSans, {"-s", "1x2"}, 16, 32, 16, 16, 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Options, FontMakerSizes, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

}  // namespace
