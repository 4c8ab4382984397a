// gridfont-sizes-figure: every row's text is drawn inside the box the
// program reports; each small size is drawn differently by the two filters;
// the insets show their rows' own pixels magnified; the two large words
// share their em and baseline, the distance field's with hard edges.
// Failures exit non-zero with a message and write no picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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

const std::string kFigure = GRIDFONT_SIZES_FIGURE_EXE;
const std::string kFont = GRIDFONT_DEFAULT_FONT_FILE;
const std::string kField = GRIDFONT_SDF_FONT_FILE;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Inset {
    Box at;
    int scale = 0, fromX = 0, fromY = 0;
};

struct Report {
    std::vector<std::string> order;  // the rows' names as printed
    std::map<std::string, Box> rows;
    std::map<std::string, Inset> insets;
};

// "row NAME x y w h" and "inset NAME x y w h scale from-x from-y" lines.
Report parseReport(const std::string &out) {
    Report r;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string kind, name;
        Box b;
        if (!(f >> kind >> name >> b.x >> b.y >> b.w >> b.h)) continue;
        if (kind == "row") {
            r.rows[name] = b;
            r.order.push_back(name);
        } else if (kind == "inset") {
            Inset &i = r.insets[name];
            i.at = b;
            f >> i.scale >> i.fromX >> i.fromY;
        }
    }
    return r;
}

int lightness(const Picture::Pixel &p) { return p.r + p.g + p.b; }

// The text is dark on a near-white ground.
bool isInk(const Picture::Pixel &p) { return lightness(p) < 3 * 200; }

// The extent of the ink in the rectangle (x, y, w, h) of the picture.
Box inkIn(const Picture &pic, int x0, int y0, int w, int h) {
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (int y = std::max(0, y0); y < std::min(pic.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(pic.width, x0 + w); ++x)
            if (isInk(pic.at(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (left > right) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// Of the pixels in `box` darker than the ground, the share in the middle
// half between the ground and the darkest ink: antialiased edges, which a
// distance field's alpha test does not draw.
double midToneShare(const Picture &pic, const Box &box) {
    int ground = 0, darkest = INT_MAX;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            ground = std::max(ground, lightness(pic.at(x, y)));
            darkest = std::min(darkest, lightness(pic.at(x, y)));
        }
    const int quarter = (ground - darkest) / 4;
    int drawn = 0, mid = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const int v = lightness(pic.at(x, y));
            if (v >= ground - 2) continue;
            ++drawn;
            mid += v > darkest + quarter && v < ground - quarter;
        }
    return drawn == 0 ? 1.0 : static_cast<double>(mid) / drawn;
}

const int kSmallSizes[] = {6, 8, 10, 12, 14};

class SizesFigure : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const std::string png = dir_->file("sizes.png");
        outcome_ = new Outcome(tooltest::run(kFigure, {"-o", png, kFont, kField}));
        picture_ = new Picture;
        if (outcome_->exitCode == 0) tooltest::readPng(png, *picture_);
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete outcome_;
        delete dir_;
    }
    void SetUp() override {
        ASSERT_EQ(outcome_->exitCode, 0) << outcome_->err;
        ASSERT_GT(picture_->width, 0);
        report_ = parseReport(outcome_->out);
    }

    static TempDir *dir_;
    static Outcome *outcome_;
    static Picture *picture_;
    Report report_;
};

TempDir *SizesFigure::dir_ = nullptr;
Outcome *SizesFigure::outcome_ = nullptr;
Picture *SizesFigure::picture_ = nullptr;

// Each row's ink, looked for a little around its box (not as far as the
// labels), lies in the box and reaches its right end.
TEST_F(SizesFigure, DrawsEachRowInItsBox) {
    const Picture &pic = *picture_;
    EXPECT_NE(outcome_->out.find("(" + std::to_string(pic.width) + "x" + std::to_string(pic.height) + ")"),
              std::string::npos)
        << outcome_->out;
    std::vector<std::string> expected;
    for (const char *filter : {"linear-", "mipmap-"})
        for (int size : kSmallSizes) expected.push_back(filter + std::to_string(size));
    expected.push_back("large-coverage");
    expected.push_back("large-field");
    ASSERT_EQ(report_.order, expected) << outcome_->out;

    for (const auto &[name, box] : report_.rows) {
        SCOPED_TRACE(name);
        const Box k = inkIn(pic, box.x - 8, box.y - 3, box.w + 16, box.h + 6);
        ASSERT_GT(k.w, 0) << "no text drawn";
        EXPECT_GE(k.x, box.x - 2);
        EXPECT_LE(k.x + k.w, box.x + box.w + 2);
        EXPECT_GT(k.x + k.w, box.x + box.w - box.h / 2);
        EXPECT_GE(k.y, box.y);
        EXPECT_LE(k.y + k.h, box.y + box.h);
    }
}

// The two columns set the same line at the same sizes, and their pixels
// differ: each was drawn from a texture with its own filter.
TEST_F(SizesFigure, EachSmallSizeDiffersBetweenTheFilters) {
    for (int size : kSmallSizes) {
        SCOPED_TRACE(size);
        const Box &a = report_.rows.at("linear-" + std::to_string(size));
        const Box &b = report_.rows.at("mipmap-" + std::to_string(size));
        ASSERT_EQ(a.w, b.w);
        ASSERT_EQ(a.h, b.h);
        EXPECT_EQ(a.y, b.y);
        int differing = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) differing += picture_->at(a.x + x, a.y + y) != picture_->at(b.x + x, b.y + y);
        EXPECT_GT(differing, a.w * a.h / 20) << "of " << a.w * a.h << " pixels";
    }
}

// Each inset is its 10 px row's word, every pixel a square of scale x scale.
TEST_F(SizesFigure, InsetsShowTheirRowsPixels) {
    ASSERT_EQ(report_.insets.size(), 2u) << outcome_->out;
    for (const auto &[name, row] : {std::pair<std::string, std::string>{"inset-linear", "linear-10"},
                                    {"inset-mipmap", "mipmap-10"}}) {
        SCOPED_TRACE(name);
        const Inset &i = report_.insets.at(name);
        const Box &source = report_.rows.at(row);
        ASSERT_GT(i.scale, 1);
        EXPECT_EQ(i.fromY, source.y);
        EXPECT_EQ(i.at.h, source.h * i.scale);
        EXPECT_GE(i.fromX, source.x - 1);
        EXPECT_LE(i.fromX + i.at.w / i.scale, source.x + source.w + 1);
        EXPECT_GT(inkIn(*picture_, i.fromX, i.fromY, i.at.w / i.scale, source.h).w, i.at.w / i.scale / 2);
        int wrong = 0;
        for (int y = 0; y < i.at.h; ++y)
            for (int x = 0; x < i.at.w; ++x)
                wrong += picture_->at(i.at.x + x, i.at.y + y) != picture_->at(i.fromX + x / i.scale, i.fromY + y / i.scale);
        EXPECT_EQ(wrong, 0);
    }
}

// The large words stand on one baseline at one em, so their ink spans the
// same rows and nearly the same width; the coverage font's edges are
// blurred by the magnification, the distance field's are hard.
TEST_F(SizesFigure, LargeWordsShareTheirEmAndOnlyTheFieldsEdgesAreHard) {
    const Box &coverage = report_.rows.at("large-coverage"), &field = report_.rows.at("large-field");
    const Box c = inkIn(*picture_, coverage.x, coverage.y, coverage.w, coverage.h);
    const Box f = inkIn(*picture_, field.x, field.y, field.w, field.h);
    EXPECT_NEAR(c.y, f.y, 2);
    EXPECT_NEAR(c.y + c.h, f.y + f.h, 2);
    EXPECT_NEAR(c.w, f.w, f.w / 40);
    EXPECT_NEAR(c.h, 96, 4) << "from the f's top to the g's foot DejaVu Sans spans about an em";
    EXPECT_GT(midToneShare(*picture_, c), 0.15);
    EXPECT_LT(midToneShare(*picture_, f), 0.03);
}

struct FigureFailure {
    const char *name;
    std::vector<std::string> args;  // @DIR is the test's directory, @FONT and @FIELD the fonts
    int exitCode;
    const char *message;
};

class SizesFigureFailures : public ::testing::TestWithParam<FigureFailure> {};

TEST_P(SizesFigureFailures, ExitWithAMessageAndWriteNoPicture) {
    const FigureFailure &c = GetParam();
    TempDir dir;
    // The default font cut right after its pixels: no metrics block.
    tooltest::writeFile(dir.file("plain.tga"), tooltest::pixelsOnly(tooltest::readFile(kFont)));

    const Outcome o =
        tooltest::run(kFigure, tooltest::withTokens(c.args, {{"@DIR", dir.path()}, {"@FONT", kFont}, {"@FIELD", kField}}));
    EXPECT_EQ(o.exitCode, c.exitCode);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << "stderr: " << o.err;
    EXPECT_FALSE(tooltest::exists(dir.file("out.png")));
}

const FigureFailure kFigureFailures[] = {
    {"FontWithoutMetrics", {"-o", "@DIR/out.png", "@DIR/plain.tga", "@FIELD"}, 1, "has no metrics block"},
    {"MissingField", {"-o", "@DIR/out.png", "@FONT", "@DIR/missing.tga"}, 1, "cannot open '"},
    {"FieldNotAField", {"-o", "@DIR/out.png", "@FONT", "@FONT"}, 1, "is not a distance field"},
    {"FieldGivenFirst", {"-o", "@DIR/out.png", "@FIELD", "@FIELD"}, 1, "is a distance field"},
    {"UnwritableOutput", {"-o", "@DIR/no/such/dir/out.png", "@FONT", "@FIELD"}, 1, "cannot write '"},
    {"OneFont", {"-o", "@DIR/out.png", "@FONT"}, 2, "give the coverage font and the distance-field font"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SizesFigureFailures, ::testing::ValuesIn(kFigureFailures),
                         [](const ::testing::TestParamInfo<FigureFailure> &info) { return std::string(info.param.name); });

}  // namespace
