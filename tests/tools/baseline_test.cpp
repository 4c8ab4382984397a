// Placing text by its baseline: drawn at y - fontBaseline(), the bottom row
// of an H's ink is the pixel row y, for fonts with a metrics block (made
// from DejaVu by gridfont-make) and without one (the same file cut after
// its pixels, and the tests' own grid fonts at every depth), at sizes
// below and above the cells, in the classic grid and in proportional text.
// The sizes keep each exact baseline away from a half pixel, where the row
// it rounds to is a matter of the filtering: by an eighth of a pixel for
// the grid fonts' sharp edges, by a quarter for the faces' soft ones.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "grid_fonts.h"
#include "gridfont.h"
#include "made_font.h"
#include "temp_dir.h"

namespace {

using gridfont_support::GridFontLook;
using gridfont_support::GridFontShape;
using Rgb = std::array<int, 3>;

constexpr int kLine = 200;  // the baseline's row
constexpr int kLeft = 40;

struct Font {
    std::string name;
    std::string path;
    Rgb ink, background;  // as drawn in white; the framebuffer is cleared to the background
};

class BaselineTest : public gridfont_support::GLTest {
protected:
    void TearDown() override {
        fontSpacing(GRIDFONT_SPACING_CELL);
        GLTest::TearDown();
    }

    Font made(const std::string &name, const std::string &ttf, std::vector<std::string> args, bool withBlock) {
        const tooltest::MadeFont f = tooltest::makeFont(dir_.file(name + ".tga"), std::move(args), ttf);
        EXPECT_EQ(f.failure(), "");
        std::string path = f.path;
        if (!withBlock) {
            path = dir_.file(name + "-plain.tga");
            std::ofstream(path, std::ios::binary) << f.file.substr(0, f.pixelsEnd());
        }
        return {name + (withBlock ? "" : " without its block"), path, {255, 255, 255}, {0, 0, 0}};
    }

    Font grid(const GridFontShape &shape, Rgb ink, Rgb background) {
        return {shape.name, gridfont_support::gridFontTga(shape).writeTo(dir_, shape.name + ".tga"), ink, background};
    }

    // The lowest framebuffer row with a pixel nearer the ink than the
    // background, over the columns the text can reach; -1 for none.
    static int lowestInkRow(const Font &f) {
        constexpr int kWidth = 160, kBottom = kLine - 60, kRows = 120;
        std::vector<std::uint8_t> px(static_cast<size_t>(kWidth) * kRows * 4);
        glReadPixels(kLeft - 8, kBottom, kWidth, kRows, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (int row = 0; row < kRows; ++row) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t *p = &px[(static_cast<size_t>(row) * kWidth + static_cast<size_t>(x)) * 4];
                int toInk = 0, toBackground = 0;
                for (int k = 0; k < 3; ++k) {
                    toInk += std::abs(p[k] - f.ink[static_cast<size_t>(k)]);
                    toBackground += std::abs(p[k] - f.background[static_cast<size_t>(k)]);
                }
                if (toInk < toBackground) return kBottom + row;
            }
        }
        return -1;
    }

    gridfont_support::TempDir dir_;
};

TEST_F(BaselineTest, TheBottomOfAnHStandsOnTheLine) {
    const Font fonts[] = {
        made("sans", tooltest::kSansTtf, {"-s", "32"}, true),
        made("sans", tooltest::kSansTtf, {"-s", "32"}, false),
        made("mono", tooltest::kMonoTtf, {}, true),
        made("mono", tooltest::kMonoTtf, {}, false),
        grid({"grey", 16, 16, GridFontLook::kGrey, 1}, {255, 255, 255}, {0, 0, 0}),
        grid({"alpha", 32, 32, GridFontLook::kAlpha, 2}, {255, 255, 255}, {0, 0, 0}),
        grid({"colour", 8, 16, GridFontLook::kColourOpaque, 1}, {250, 220, 40}, {20, 30, 120}),
        grid({"black on white", 16, 16, GridFontLook::kBlackOnWhite, 2}, {0, 0, 0}, {255, 255, 255}),
    };
    for (const Font &f : fonts) {
        ASSERT_EQ(fontLoad(f.path.c_str()), GRIDFONT_OK) << f.name;
        for (int mode : {GRIDFONT_SPACING_CELL, GRIDFONT_SPACING_PROPORTIONAL}) {
            fontSpacing(mode);
            for (int size : {11, 19, 21, 29, 45}) {
                SCOPED_TRACE(testing::Message() << f.name << ", mode " << mode << ", " << size << " px");
                glClearColor(f.background[0] / 255.0f, f.background[1] / 255.0f, f.background[2] / 255.0f, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                fontSize(size);
                const float baseline = fontBaseline();
                fontDrawString(kLeft, kLine - baseline, "H");
                EXPECT_EQ(lowestInkRow(f), kLine) << "baseline " << baseline;
            }
        }
    }
}

}  // namespace
