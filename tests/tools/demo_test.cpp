// gridfont-demo: the PNG it writes shows the probe text in its colour where
// the demo says it drew it, and the 3-D scene drawn after the text still
// lit and depth-tested; failures exit non-zero with a message.
#include <gtest/gtest.h>

#include <cstdint>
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

struct Probes {
    int textX = 0, textY = 0, textW = 0, textH = 0, textR = 0, textG = 0, textB = 0;
    std::map<std::string, std::pair<int, int>> scene;
};

// "text NAME x y w h r g b" and "scene NAME x y" lines.
Probes parseProbes(const std::string &out) {
    Probes p;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string kind, name;
        f >> kind >> name;
        if (kind == "text") {
            f >> p.textX >> p.textY >> p.textW >> p.textH >> p.textR >> p.textG >> p.textB;
        } else if (kind == "scene") {
            int x = 0, y = 0;
            f >> x >> y;
            p.scene[name] = {x, y};
        }
    }
    return p;
}

bool near(const Picture::Pixel &p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

int countNear(const Picture &pic, int x0, int y0, int w, int h, int r, int g, int b) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (x >= 0 && y >= 0 && x < pic.width && y < pic.height && near(pic.at(x, y), r, g, b, 40)) ++n;
    return n;
}

class DemoPicture : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DemoPicture, ShowsTheProbeTextAndTheSceneDrawnAfterIt) {
    const auto [width, height] = GetParam();
    TempDir dir;
    const std::string png = dir.file("demo.png");
    const Outcome o = tooltest::run(
        kDemo, {"--probe", "-o", png, "--size", std::to_string(width) + "x" + std::to_string(height)});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("wrote " + png), std::string::npos) << o.out;

    Picture pic;
    ASSERT_TRUE(readPng(png, pic));
    ASSERT_EQ(pic.width, width);
    ASSERT_EQ(pic.height, height);
    const Probes p = parseProbes(o.out);
    ASSERT_EQ(p.scene.size(), 3u) << o.out;

    // The probe text: five 32 px glyphs in solid magenta, 24 px above the
    // bottom edge (so rows are flipped right), and in the reported box only.
    EXPECT_EQ(p.textY, height - 24 - 32);
    EXPECT_EQ(p.textW, 5 * 32);
    const int inBox = countNear(pic, p.textX, p.textY, p.textW, p.textH, p.textR, p.textG, p.textB);
    EXPECT_GT(inBox, 300) << "magenta pixels in the probe box";
    const int above = countNear(pic, p.textX, p.textY - p.textH, p.textW, p.textH, p.textR, p.textG, p.textB);
    EXPECT_EQ(above, 0);

    // The green cube drawn before the text stands in front of the orange
    // cube drawn after it: the depth test came back.
    const auto [fx, fy] = p.scene.at("front-cube");
    const Picture::Pixel front = pic.at(fx, fy);
    EXPECT_GT(front.g, front.r + 60) << front.r << " " << front.g << " " << front.b;
    EXPECT_GT(front.g, front.b + 60);

    // Two faces of the orange cube differ in brightness: lighting came back.
    const auto [lx, ly] = p.scene.at("lit-face");
    const auto [sx, sy] = p.scene.at("shaded-face");
    const Picture::Pixel lit = pic.at(lx, ly), shaded = pic.at(sx, sy);
    for (const Picture::Pixel &c : {lit, shaded}) {
        EXPECT_GT(c.r, c.g) << c.r << " " << c.g << " " << c.b;
        EXPECT_GT(c.g, c.b) << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_GT(lit.r + lit.g + lit.b, shaded.r + shaded.g + shaded.b + 90);
    // No text where the scene is probed.
    for (const auto &entry : p.scene) {
        const auto [x, y] = entry.second;
        EXPECT_EQ(countNear(pic, x - 4, y - 4, 9, 9, 255, 0, 255), 0) << entry.first;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoPicture, ::testing::Values(std::make_pair(800, 600), std::make_pair(640, 480)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>> &info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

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
