// Texture filters on the real context: text drawn smaller than its cells
// with the cell mipmaps against an exact box filter of the same texture,
// pixel fonts magnified with the nearest texel, levels that never mix
// cells, and the setting's lifetime.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "box_filter.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "grid_fonts.h"
#include "gridfont.h"
#include "text_error.h"
#include "tga_writer.h"
#include "trace_quads.h"

namespace {

using gridfont_support::Quad;

constexpr int kWidth = gridfont_support::kContextWidth;
constexpr int kHeight = gridfont_support::kContextHeight;

class FilterTest : public gridfont_support::GLTest {
protected:
    void TearDown() override {
        fontFilter(GRIDFONT_FILTER_LINEAR);
        GLTest::TearDown();
    }

    // White text on black, its quads traced and the frame read back.
    std::vector<Quad> drawWhite(int x, int y, int size, const std::string &text, std::vector<unsigned char> &frame) {
        std::vector<gltrace::Call> calls;
        frame = frameOf(
            [&] {
                fontSize(size);
                fontDrawString(x, y, "%s", text.c_str());
            },
            0.0f, &calls);
        return gridfont_support::quadsOf(calls);
    }

    static GLint texParameter(GLuint name, GLenum pname) {
        gltrace::Paused p;
        GLint bound = 0, v = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        return v;
    }

    gridfont_support::TempDir dir_;
};

#ifdef GRIDFONT_DEFAULT_FONT_PATH
// A line of whole cells (CELL spacing) at 6-14 px: each pixel against the
// exact box filter of the texture under it, the mean error (0-255) over the
// line's cells. LINEAR drops strokes below the cell's size (16.0, 9.2, 8.7,
// 5.9, 4.5 at 6, 8, 10, 12, 14 px with the default font on llvmpipe); the
// cell mipmaps with their bias come close (5.6, 0.14, 3.5, 2.2, 2.3), at
// 9 px least (4.4: a level of 16-texel cells shown at 9 px, which the bias
// cannot help much either way).
TEST_F(FilterTest, MipmapsComeNearTheBoxFilter) {
    const std::string text = "Hamburgefonts jumps 0O8";
    struct Case {
        int size;
        double linearAtLeast, mipmapAtMost;
    };
    const Case cases[] = {{6, 12.0, 6.5}, {7, 10.0, 5.5}, {8, 6.0, 0.5}, {9, 6.0, 4.6},  {10, 5.0, 3.7},
                          {11, 3.5, 3.2}, {12, 3.5, 2.7}, {13, 3.5, 3.2}, {14, 3.0, 2.7}};
    for (int filter : {GRIDFONT_FILTER_LINEAR, GRIDFONT_FILTER_MIPMAP}) {
        fontFilter(filter);
        ASSERT_EQ(fontLoad(GRIDFONT_DEFAULT_FONT_PATH), GRIDFONT_OK);
        const std::vector<unsigned char> texels = readTexture(font.texture, GL_ALPHA);
        const gridfont_support::TexelPlane plane{texels.data(), 512, 512, 1, 0};
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "filter " << filter << ", " << c.size << " px");
            std::vector<unsigned char> frame;
            const std::vector<Quad> quads = drawWhite(10, 100, c.size, text, frame);
            gridfont_support::ReferenceFrame ref(kWidth, kHeight);
            for (const Quad &q : quads) {
                const double tx = q.uv[0][0] * 512.0, ty = q.uv[0][1] * 512.0;
                ref.putQuad(plane, q.x, q.y, q.width, q.height, tx, ty, q.uv[1][0] * 512.0 - tx,
                            q.uv[2][1] * 512.0 - ty);
            }
            const gridfont_support::TextError e = gridfont_support::textError(ref.value, frame.data(), 0, ref.covered);
            RecordProperty("error_" + std::to_string(filter) + "_" + std::to_string(c.size), std::to_string(e.mean));
            if (filter == GRIDFONT_FILTER_LINEAR) {
                EXPECT_GE(e.mean, c.linearAtLeast) << "LINEAR no longer drops strokes: the case shows nothing";
            } else {
                EXPECT_LE(e.mean, c.mipmapAtMost);
            }
        }
    }
}
#endif

// Every level the load builds keeps each cell's own texels: a font whose
// every cell is one grey value has those values, cell by cell, in each
// level down to one texel a cell, and drawing stops there.
TEST_F(FilterTest, MipmapLevelsKeepCellsApart) {
    constexpr int kCell = 16;
    gridfont_support::CellFontOptions cells;
    cells.cellSize = kCell;
    cells.marker = false;
    // Grey: each cell is its code.
    const std::string path = gridfont_support::cellFontTga(8, cells).writeTo(dir_, "cells.tga");
    fontFilter(GRIDFONT_FILTER_MIPMAP);
    ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
    EXPECT_EQ(texParameter(font.texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texParameter(font.texture, GL_TEXTURE_MAX_LEVEL), 4);
    gltrace::Paused p;
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const int side = 256 >> level, cell = kCell >> level;
        std::vector<unsigned char> texels(static_cast<size_t>(side) * side);
        glGetTexImage(GL_TEXTURE_2D, level, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
        int wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int row = 15 - y / cell;  // the picture's top row of cells is code 0
                wrong += texels[static_cast<size_t>(y) * side + x] != row * 16 + x / cell;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A pixel font at twice its size: with the nearest texel every pixel of
// the text is one of the font's own values; the linear filter blends them.
TEST_F(FilterTest, NearestKeepsAPixelFontsTexels) {
    const gridfont_support::GridFontShape console{"console_8x16", 8, 16, gridfont_support::GridFontLook::kGreyOutlined};
    const std::string path = gridfont_support::gridFontTga(console).writeTo(dir_, "console.tga");
    for (int filter : {GRIDFONT_FILTER_NEAREST, GRIDFONT_FILTER_LINEAR}) {
        SCOPED_TRACE(testing::Message() << "filter " << filter);
        fontFilter(filter);
        ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
        const std::vector<unsigned char> texels = readTexture(font.texture, GL_ALPHA);
        const std::set<unsigned char> own(texels.begin(), texels.end());
        fontSpacing(GRIDFONT_SPACING_MONO);
        std::vector<unsigned char> frame;
        const std::vector<Quad> quads = drawWhite(20, 200, 32, "Wm|\xDB\xC5 il", frame);
        fontSpacing(GRIDFONT_SPACING_CELL);
        ASSERT_FALSE(quads.empty());
        int foreign = 0;
        for (size_t i = 0; i < frame.size(); i += 4) foreign += own.count(frame[i]) == 0;
        if (filter == GRIDFONT_FILTER_NEAREST) {
            EXPECT_EQ(foreign, 0) << "pixels that blend texels";
        } else {
            EXPECT_GT(foreign, 100) << "the linear filter should blend: the case shows nothing";
        }
    }
}

// A setting: kept across fontReset and loads, an unknown value ignored;
// with a font loaded LINEAR and NEAREST change its texture at once (and the
// host's binding is put back), MIPMAP only once a load has built levels.
TEST_F(FilterTest, SettingAppliesToTheLoadedFont) {
    const gridfont_support::GridFontShape grey{"grey_16", 16, 16, gridfont_support::GridFontLook::kGrey};
    const std::string path = gridfont_support::gridFontTga(grey).writeTo(dir_, "grey.tga");
    ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
    const GLuint linear = font.texture;
    GLuint host = 0;
    {
        gltrace::Paused p;
        glGenTextures(1, &host);
        glBindTexture(GL_TEXTURE_2D, host);
    }
    fontFilter(GRIDFONT_FILTER_NEAREST);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(host));
    EXPECT_EQ(texParameter(linear, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(texParameter(linear, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    fontFilter(7);  // ignored
    fontFilter(GRIDFONT_FILTER_MIPMAP);  // no levels yet: the texture stays as it is
    EXPECT_EQ(texParameter(linear, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    fontReset();
    ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);  // the setting holds: this load builds levels
    const GLuint mipmapped = font.texture;
    EXPECT_EQ(texParameter(mipmapped, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    {
        gltrace::Paused p;
        glBindTexture(GL_TEXTURE_2D, host);  // a load leaves its texture bound
    }
    fontFilter(GRIDFONT_FILTER_LINEAR);
    EXPECT_EQ(texParameter(mipmapped, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    fontFilter(GRIDFONT_FILTER_MIPMAP);  // its levels are there
    EXPECT_EQ(texParameter(mipmapped, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(host));
    gltrace::Paused p;
    const GLuint names[] = {linear, mipmapped, host};
    glDeleteTextures(3, names);
}

}  // namespace
