// gridfont-demo: every string it reports is drawn in its box, the text
// changes the picture nowhere else, and the 3-D scene drawn after the text
// is still lit and depth-tested; the title, the text and the console come
// from their own faces; failures exit non-zero with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "png_reader.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using tooltest::Outcome;
using tooltest::Picture;
using tooltest::readPng;
using gridfont_support::TempDir;

const std::string kDemo = GRIDFONT_DEMO_EXE;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py, int pad) const {
        return px >= x - pad && px < x + w + pad && py >= y - pad && py < y + h + pad;
    }
};

struct Probes {
    std::map<std::string, Box> text, panels;
    std::map<std::string, std::pair<int, int>> scene;
};

// "text NAME x y w h", "panel NAME x y w h" and "scene NAME x y" lines.
Probes parseProbes(const std::string &out) {
    Probes p;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string kind, name;
        f >> kind >> name;
        Box b;
        if (kind == "text" || kind == "panel") {
            f >> b.x >> b.y >> b.w >> b.h;
            (kind == "text" ? p.text : p.panels)[name] = b;
        } else if (kind == "scene") {
            f >> b.x >> b.y;
            p.scene[name] = {b.x, b.y};
        }
    }
    return p;
}

// Shadow, bold and italics reach a few pixels past a string's measured box.
constexpr int kOverhang = 6;

Picture render(const TempDir &dir, const std::string &name, int width, int height, std::vector<std::string> args,
               Outcome &o) {
    const std::string png = dir.file(name);
    for (const std::string &a : {std::string("-o"), png, std::string("--size"),
                                 std::to_string(width) + "x" + std::to_string(height)})
        args.push_back(a);
    o = tooltest::run(kDemo, args);
    Picture pic;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("wrote " + png), std::string::npos) << o.out;
    EXPECT_TRUE(readPng(png, pic));
    EXPECT_EQ(pic.width, width);
    EXPECT_EQ(pic.height, height);
    return pic;
}

class DemoPicture : public ::testing::TestWithParam<std::pair<int, int>> {};

// The demo drawn twice, with its strings and without them (--no-text, which
// keeps the scene and the panels): the difference is what gridfont drew.
// Every string the demo reports changed the pixels of its box, and nothing
// changed outside those boxes, so the scene drawn after the text is
// exactly the scene drawn without it: depth test, lighting, blending and
// matrices came back.
TEST_P(DemoPicture, TextChangesItsBoxesAndNothingElse) {
    const auto [width, height] = GetParam();
    TempDir dir;
    Outcome withText, withoutText;
    const Picture pic = render(dir, "demo.png", width, height, {"--probe"}, withText);
    const Picture bare = render(dir, "scene.png", width, height, {"--no-text", "--probe"}, withoutText);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const Probes p = parseProbes(withText.out);
    ASSERT_GE(p.text.size(), 5u) << withText.out;
    ASSERT_GE(p.panels.size(), 1u) << withText.out;
    ASSERT_EQ(p.scene.size(), 3u) << withText.out;
    EXPECT_EQ(parseProbes(withoutText.out).scene, p.scene);

    const auto changed = [&](int x, int y) { return pic.at(x, y) != bare.at(x, y); };
    for (const auto &[name, box] : p.text) {
        SCOPED_TRACE(name);
        ASSERT_GT(box.w, 0);
        ASSERT_GT(box.h, 0);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, width);
        EXPECT_LE(box.y + box.h, height);
        // Glyphs cover a good part of a line's box; the text is drawn
        // here, not merely measured.
        int n = 0;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) n += changed(x, y);
        EXPECT_GT(n, box.w * box.h / 10) << "of " << box.w * box.h << " pixels";
    }

    int outside = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!changed(x, y)) continue;
            bool covered = false;
            for (const auto &entry : p.text) covered = covered || entry.second.contains(x, y, kOverhang);
            if (!covered && outside++ == 0) firstX = x, firstY = y;
        }
    EXPECT_EQ(outside, 0) << "pixels changed outside the text, the first at " << firstX << ", " << firstY;

    // The scene itself: the green cube drawn before the text stands in
    // front of the orange cube drawn after it (depth test), and two faces
    // of the orange cube differ in brightness (lighting). No text covers
    // the places looked at.
    for (const auto &[name, point] : p.scene) {
        for (const auto &entry : p.text) EXPECT_FALSE(entry.second.contains(point.first, point.second, kOverhang)) << name;
        for (const auto &entry : p.panels) EXPECT_FALSE(entry.second.contains(point.first, point.second, 0)) << name;
    }
    const auto [fx, fy] = p.scene.at("front-cube");
    const Picture::Pixel front = pic.at(fx, fy);
    EXPECT_GT(front.g, front.r + 60) << front.r << " " << front.g << " " << front.b;
    EXPECT_GT(front.g, front.b + 60);
    const auto [lx, ly] = p.scene.at("lit-face");
    const auto [sx, sy] = p.scene.at("shaded-face");
    const Picture::Pixel lit = pic.at(lx, ly), shaded = pic.at(sx, sy);
    for (const Picture::Pixel &c : {lit, shaded}) {
        EXPECT_GT(c.r, c.g) << c.r << " " << c.g << " " << c.b;
        EXPECT_GT(c.g, c.b) << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_GT(lit.r + lit.g + lit.b, shaded.r + shaded.g + shaded.b + 90);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoPicture,
                         ::testing::Values(std::make_pair(800, 600), std::make_pair(640, 480),
                                           std::make_pair(1280, 600)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>> &info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The share of the pixels the text changed in `box` whose brightest channel
// lies in the middle half between the darkest and the brightest of them:
// the edges of antialiased text, which a distance field's alpha test does
// not draw (each pixel is in or out).
double midToneShare(const Picture &pic, const Picture &bare, const Box &box) {
    std::vector<int> levels;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            if (pic.at(x, y) != bare.at(x, y)) {
                const Picture::Pixel c = pic.at(x, y);
                levels.push_back(std::max({c.r, c.g, c.b}));
            }
    if (levels.empty()) return 0.0;
    const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    const int quarter = (*hi - *lo) / 4;
    const auto mid = std::count_if(levels.begin(), levels.end(),
                                   [&](int v) { return v > *lo + quarter && v < *hi - quarter; });
    return static_cast<double>(mid) / static_cast<double>(levels.size());
}

// The share of the pixels the text changed in `box` that match neither
// neighbour in a row or neither in a column: none where every texel of the
// font covers a square of k x k pixels (k > 1), many where it is filtered.
// Matching allows a few levels for the panel's gradient under the text.
double loneShare(const Picture &pic, const Picture &bare, const Box &box) {
    const auto near = [&](const Picture::Pixel &a, int x, int y) {
        const Picture::Pixel b = pic.at(x, y);
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    };
    int changed = 0, lone = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (pic.at(x, y) == bare.at(x, y)) continue;
            const Picture::Pixel c = pic.at(x, y);
            ++changed;
            lone += (!near(c, x - 1, y) && !near(c, x + 1, y)) || (!near(c, x, y - 1) && !near(c, x, y + 1));
        }
    return changed == 0 ? 1.0 : static_cast<double>(lone) / changed;
}

// At twice the layout's scale: the title, from the distance field, has hard
// edges where the tagline, from the default font, is antialiased; the
// console, from the monospaced font at twice its cells and sampled NEAREST,
// shows each texel as a square of 2 x 2 pixels.
TEST(DemoFaces, TitleFromTheFieldConsoleTexelForTexel) {
    TempDir dir;
    Outcome withText, withoutText;
    const Picture pic = render(dir, "demo.png", 1600, 1200, {"--probe"}, withText);
    const Picture bare = render(dir, "scene.png", 1600, 1200, {"--no-text"}, withoutText);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const Probes p = parseProbes(withText.out);
    ASSERT_EQ(p.text.count("title") + p.text.count("tagline") + p.text.count("console"), 3u) << withText.out;

    EXPECT_LT(midToneShare(pic, bare, p.text.at("title")), 0.02);
    EXPECT_GT(midToneShare(pic, bare, p.text.at("tagline")), 0.15);
    const Box &console = p.text.at("console");
    EXPECT_EQ(console.h, 2 * 64) << "two lines at twice the cells' 32 texels";
    EXPECT_LT(loneShare(pic, bare, console), 0.01);
}

struct DemoFailure {
    const char *name;
    std::vector<std::string> args;  // @DIR is the test's directory
    int exitCode;
    const char *message;
};

class DemoFailures : public ::testing::TestWithParam<DemoFailure> {};

TEST_P(DemoFailures, ExitWithAMessageAndWriteNoPicture) {
    const DemoFailure &c = GetParam();
    TempDir dir;
    tooltest::writeFile(dir.file("notes.txt"), "not a picture at all, and longer than a TGA header\n");
    std::vector<std::string> args;
    for (std::string a : c.args) {
        const std::size_t at = a.find("@DIR");
        if (at != std::string::npos) a.replace(at, 4, dir.path());
        args.push_back(a);
    }
    const Outcome o = tooltest::run(kDemo, args);
    EXPECT_EQ(o.exitCode, c.exitCode);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << "stderr: " << o.err;
    EXPECT_FALSE(tooltest::exists(dir.file("out.png")));
}

const DemoFailure kDemoFailures[] = {
    {"MissingFont", {"-f", "@DIR/missing.tga", "-o", "@DIR/out.png"}, 1, "fontLoad returned -13"},
    {"FontNotATga", {"-f", "@DIR/notes.txt", "-o", "@DIR/out.png"}, 1, "fontLoad returned -14"},
    {"UnwritableOutput", {"-o", "@DIR/no/such/dir/out.png"}, 1, "cannot write '"},
    {"SizeTooSmall", {"-s", "100x100", "-o", "@DIR/out.png"}, 2, "must be from 640x480"},
    {"SizeNotASize", {"-s", "big", "-o", "@DIR/out.png"}, 2, "is not of the form WIDTHxHEIGHT"},
    {"UnknownOption", {"--bogus", "-o", "@DIR/out.png"}, 2, "Usage: gridfont-demo"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DemoFailures, ::testing::ValuesIn(kDemoFailures),
                         [](const ::testing::TestParamInfo<DemoFailure> &info) { return std::string(info.param.name); });

}  // namespace
