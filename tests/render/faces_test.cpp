// Kept faces on the real context: strings in alternating faces draw the
// pixels of loading each font before its string, alone and in a batch, in
// every spacing mode; a forgotten handle changes nothing; loads replace the
// font in use, never a kept face; the style and the settings stay.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gltrace.h"
#include "grid_fonts.h"
#include "gridfont.h"
#include "metrics_block_writer.h"
#include "tga_writer.h"

namespace {

using gridfont_support::GridFontLook;
using gridfont_support::GridFontShape;

class FacesTest : public gridfont_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Three fonts unlike each other: grey 8 x 8 cells with a metrics
        // block (its kerning), 32-bit alpha 16 x 16, opaque colour 32 x 32.
        paths_.push_back(gridfont_support::withMetrics(
                             gridfont_support::gridFontTga({"grey", 8, 8, GridFontLook::kGrey}),
                             gridfont_support::MetricsBlock(8))
                             .writeTo(dir_, "console.tga"));
        paths_.push_back(gridfont_support::gridFontTga({"alpha", 16, 16, GridFontLook::kAlpha}).writeTo(dir_, "alpha.tga"));
        paths_.push_back(
            gridfont_support::gridFontTga({"opaque", 32, 32, GridFontLook::kColourOpaque}).writeTo(dir_, "opaque.tga"));
    }
    void TearDown() override {
        for (int f : faces_) fontFaceForget(f);
        fontSpacing(GRIDFONT_SPACING_CELL);
        {
            gltrace::Paused p;
            if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        }
        GLTest::TearDown();
    }

    void load(size_t i) {
        ASSERT_EQ(fontLoad(paths_.at(i).c_str()), GRIDFONT_OK);
        textures_.push_back(font.texture);
    }

    // Loads every font and keeps each as a face.
    void keepAll() {
        for (size_t i = 0; i < paths_.size(); ++i) {
            load(i);
            faces_.push_back(fontFaceKeep());
            ASSERT_GT(faces_.back(), 0);
        }
    }

    template <class Draw>
    static std::vector<unsigned char> frame(Draw &&draw) {
        return frameOf(draw, 0.25f);
    }

    static size_t differing(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); i += 4) n += std::memcmp(&a[i], &b[i], 4) != 0;
        return n;
    }

    gridfont_support::TempDir dir_;
    std::vector<std::string> paths_;
    std::vector<int> faces_;
    std::vector<GLuint> textures_;
};

// String i in font `order[i]`, at its own place, the style set each time.
void drawString(size_t i, int size) {
    fontSize(size);
    if (i % 2 == 0) fontShadow();
    fontColor(1.0f, 0.8f, 0.2f);
    fontDrawString(10 + static_cast<int>(i % 3) * 15, 440 - static_cast<int>(i) * 38, "AVATAR To%zu \\b+bold\\b- Wm|", i);
}

TEST_F(FacesTest, AlternatingFacesDrawAsLoadingEachFont) {
    keepAll();
    struct Case {
        const char *name;
        std::vector<size_t> order;
    };
    const Case cases[] = {{"two alternating", {0, 1, 0, 1, 0, 1}}, {"three", {2, 0, 1, 2, 1, 0, 0, 2}}};
    for (int mode : {GRIDFONT_SPACING_CELL, GRIDFONT_SPACING_MONO, GRIDFONT_SPACING_PROPORTIONAL}) {
        fontSpacing(mode);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", spacing " << mode);
            const std::vector<unsigned char> loading = frame([&] {
                for (size_t i = 0; i < c.order.size(); ++i) {
                    load(c.order[i]);
                    drawString(i, 24);
                }
            });
            const std::vector<unsigned char> switching = frame([&] {
                for (size_t i = 0; i < c.order.size(); ++i) {
                    ASSERT_EQ(fontFaceUse(faces_[c.order[i]]), 1);
                    drawString(i, 24);
                }
            });
            const std::vector<unsigned char> batched = frame([&] {
                fontBeginBatch();
                for (size_t i = 0; i < c.order.size(); ++i) {
                    fontFaceUse(faces_[c.order[i]]);
                    drawString(i, 24);
                }
                fontEndBatch();
            });
            EXPECT_EQ(differing(loading, switching), 0u);
            EXPECT_EQ(differing(loading, batched), 0u);
            EXPECT_GT(differing(loading, frame([] {})), 2000u) << "nothing was drawn";
        }
    }
}

TEST_F(FacesTest, HandlesLoadsAndStyle) {
    keepAll();
    ASSERT_EQ(fontFaceUse(faces_[1]), 1);
    const std::vector<unsigned char> second = frame([] { drawString(0, 32); });

    // A forgotten handle, and ones never given: 0, and nothing changes.
    const int forgotten = faces_[2];
    fontFaceForget(forgotten);
    faces_.pop_back();
    const FontState before = font;
    GlyphOrigin map[257];
    std::memcpy(map, tPoints, sizeof map);
    const int format = texFormat;
    for (int h : {forgotten, 0, -1, 12345, faces_[0] + 32})
        EXPECT_EQ(fontFaceUse(h), 0) << "handle " << h;
    EXPECT_EQ(std::memcmp(&before, &font, sizeof font), 0);
    EXPECT_EQ(std::memcmp(map, tPoints, sizeof map), 0);
    EXPECT_EQ(texFormat, format);

    // A load replaces the font in use, not the face it came from; a failed
    // load changes nothing.
    load(2);
    EXPECT_NE(fontLoad("/nonexistent/font.tga"), GRIDFONT_OK);
    ASSERT_EQ(fontFaceUse(faces_[1]), 1);
    EXPECT_EQ(differing(second, frame([] { drawString(0, 32); })), 0u);

    // The style and the settings are the host's: a face changes neither.
    fontSpacing(GRIDFONT_SPACING_MONO);
    fontKerning(0);
    fontSize(40);
    fontColorA(0.1f, 0.2f, 0.3f, 0.4f);
    fontShadow();
    FontState style = font;
    ASSERT_EQ(fontFaceUse(faces_[0]), 1);
    style.texture = font.texture;
    style.gridRows = font.gridRows;
    style.gridCols = font.gridCols;
    style.cellU = font.cellU;
    style.cellV = font.cellV;
    EXPECT_EQ(std::memcmp(&style, &font, sizeof font), 0);
    fontSize(40);
    EXPECT_EQ(fontKerningPair('A', 'V'), 0.0f) << "kerning stays off";
    fontKerning(1);
    fontSize(40);
    EXPECT_EQ(fontKerningPair('A', 'V'), 0.0f) << "MONO does not kern";
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    fontSize(8);
    EXPECT_EQ(fontKerningPair('A', 'V'), -1.0f) << "the face's own kerning";
    fontReset();

    // Forgetting the face in use leaves it in use.
    const std::vector<unsigned char> first = frame([] { drawString(0, 32); });
    fontFaceForget(faces_[0]);
    faces_.erase(faces_.begin());
    EXPECT_EQ(differing(first, frame([] { drawString(0, 32); })), 0u);
}

// The table holds 32 faces; past that, and with no font, 0.
TEST_F(FacesTest, TheTableIsFixed) {
    load(0);
    for (int i = 0; i < 32; ++i) {
        faces_.push_back(fontFaceKeep());
        ASSERT_GT(faces_.back(), 0) << "face " << i;
    }
    EXPECT_EQ(fontFaceKeep(), 0);
    fontFaceForget(faces_.back());
    faces_.pop_back();
    const int again = fontFaceKeep();
    EXPECT_GT(again, 0);
    faces_.push_back(again);
}

}  // namespace
