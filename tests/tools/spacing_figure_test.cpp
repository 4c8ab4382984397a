// gridfont-spacing-figure: every row's paragraph is drawn inside the box the
// program reports and fills it; the rows are as wide as their spacing makes
// them; the reference sits on gridfont's baselines at its em; the row
// without metrics is really drawn from the cut font. Failures exit non-zero
// with a message and write no picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cut_font.h"
#include "png_reader.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using gridfont_support::TempDir;
using tooltest::Outcome;
using tooltest::Picture;

const std::string kFigure = GRIDFONT_SPACING_FIGURE_EXE;
const std::string kFont = GRIDFONT_DEFAULT_FONT_FILE;
const std::string kFace = GRIDFONT_SANS_TTF;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// "row NAME x y w h" lines, by name, and the rows' order.
std::map<std::string, Box> parseRows(const std::string &out, std::vector<std::string> &order) {
    std::map<std::string, Box> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string kind, name;
        Box b;
        if (f >> kind >> name >> b.x >> b.y >> b.w >> b.h && kind == "row") {
            rows[name] = b;
            order.push_back(name);
        }
    }
    return rows;
}

// The text is near-black on a near-white ground; labels and rules are
// mid-grey or coloured.
bool isInk(const Picture::Pixel &p) { return p.r + p.g + p.b < 3 * 110; }

// The extent of the ink in rows [y0, y1) of the picture, all columns.
Box inkIn(const Picture &pic, int y0, int y1) {
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (int y = std::max(0, y0); y < std::min(pic.height, y1); ++y)
        for (int x = 0; x < pic.width; ++x)
            if (isInk(pic.at(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (left > right) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

TEST(SpacingFigure, DrawsEachRowInItsBoxAndTheReferenceOnTheSameLines) {
    TempDir dir;
    const std::string png = dir.file("spacing.png");
    const int size = 26;
    const Outcome o = tooltest::run(kFigure, {"-o", png, "--size", std::to_string(size), kFont, kFace});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    Picture pic;
    ASSERT_TRUE(tooltest::readPng(png, pic));
    EXPECT_NE(o.out.find("wrote " + png + " (" + std::to_string(pic.width) + "x" + std::to_string(pic.height) + ")"),
              std::string::npos)
        << o.out;

    std::vector<std::string> order;
    const std::map<std::string, Box> rows = parseRows(o.out, order);
    ASSERT_EQ(order, (std::vector<std::string>{"cell", "mono", "proportional-plain", "proportional", "reference"}))
        << o.out;

    // Each paragraph's ink, looked for a little above and below its box
    // (not as far as the labels), lies in the box and reaches its right end.
    std::map<std::string, Box> ink;
    for (const auto &[name, box] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(box.h, 3 * size);
        const Box k = ink[name] = inkIn(pic, box.y - 4, box.y + box.h + 4);
        ASSERT_GT(k.w, 0) << "no text drawn";
        EXPECT_GE(k.x, box.x - 2);
        EXPECT_LE(k.x + k.w, box.x + box.w + 2);
        EXPECT_GT(k.x + k.w, box.x + box.w - size);
        EXPECT_GE(k.y, box.y);
        EXPECT_LE(k.y + k.h, box.y + box.h);
    }

    // CELL is the widest, MONO narrower, PROPORTIONAL with the face's
    // metrics as wide as the face sets the text, and without them near it.
    const int reference = rows.at("reference").w;
    EXPECT_GT(rows.at("cell").w, rows.at("mono").w);
    EXPECT_GT(rows.at("mono").w, rows.at("proportional").w + size * 4);
    EXPECT_NEAR(rows.at("proportional").w, reference, 2);
    EXPECT_NEAR(rows.at("proportional-plain").w, reference, reference / 20);

    // The reference's glyphs stand where gridfont's do: the same first
    // pen, the same baselines and em (so the same ink top and bottom).
    const Box &p = rows.at("proportional"), &r = rows.at("reference");
    const Box &pk = ink.at("proportional"), &rk = ink.at("reference");
    EXPECT_NEAR(pk.x - p.x, rk.x - r.x, 1);
    EXPECT_NEAR(pk.y - p.y, rk.y - r.y, 1);
    EXPECT_NEAR(pk.y + pk.h - p.y, rk.y + rk.h - r.y, 1);

    // The row without the metrics block is not the row with it drawn again.
    const Box &q = rows.at("proportional-plain");
    int differing = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < std::max(p.w, q.w); ++x)
            if (pic.at(p.x + x, p.y + y) != pic.at(q.x + x, q.y + y)) ++differing;
    EXPECT_GT(differing, 100);
}

struct FigureFailure {
    const char *name;
    std::vector<std::string> args;  // @DIR is the test's directory, @FONT and @FACE the defaults
    int exitCode;
    const char *message;
};

class SpacingFigureFailures : public ::testing::TestWithParam<FigureFailure> {};

TEST_P(SpacingFigureFailures, ExitWithAMessageAndWriteNoPicture) {
    const FigureFailure &c = GetParam();
    TempDir dir;
    // The default font cut right after its pixels: no metrics block.
    tooltest::writeFile(dir.file("plain.tga"), tooltest::pixelsOnly(tooltest::readFile(kFont)));

    const Outcome o =
        tooltest::run(kFigure, tooltest::withTokens(c.args, {{"@DIR", dir.path()}, {"@FONT", kFont}, {"@FACE", kFace}}));
    EXPECT_EQ(o.exitCode, c.exitCode);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << "stderr: " << o.err;
    EXPECT_FALSE(tooltest::exists(dir.file("out.png")));
}

const FigureFailure kFigureFailures[] = {
    {"FontWithoutMetrics", {"-o", "@DIR/out.png", "@DIR/plain.tga", "@FACE"}, 1, "has no metrics block"},
    {"MissingFont", {"-o", "@DIR/out.png", "@DIR/missing.tga", "@FACE"}, 1, "cannot open '"},
    {"MissingFace", {"-o", "@DIR/out.png", "@FONT", "@DIR/missing.ttf"}, 1, "FreeType cannot open"},
    {"UnwritableOutput", {"-o", "@DIR/no/such/dir/out.png", "@FONT", "@FACE"}, 1, "cannot write '"},
    {"SizeOutOfRange", {"-s", "8", "-o", "@DIR/out.png", "@FONT", "@FACE"}, 2, "from 12 to 48"},
    {"NoFace", {"-o", "@DIR/out.png", "@FONT"}, 2, "give a font image and the face"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpacingFigureFailures, ::testing::ValuesIn(kFigureFailures),
                         [](const ::testing::TestParamInfo<FigureFailure> &info) { return std::string(info.param.name); });

}  // namespace
