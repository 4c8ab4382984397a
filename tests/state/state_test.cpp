// The exported objects at library load, and the four resets.
#include <gtest/gtest.h>

#include <cstring>

#include "gl_fixture.h"
#include "gridfont.h"

namespace {

using StateTest = gridfont_support::LibraryTest;

void expectColor(const Color4f &c, float r, float g, float b, float a, const char *what) {
    EXPECT_EQ(c.r, r) << what;
    EXPECT_EQ(c.g, g) << what;
    EXPECT_EQ(c.b, b) << what;
    EXPECT_EQ(c.a, a) << what;
}

// The thirteen style fields at their defaults.
void expectDefaultStyle() {
    expectColor(font.foreColor, 1.0f, 1.0f, 1.0f, 1.0f, "foreColor");
    expectColor(font.gradientColor, 0.5f, 0.5f, 0.5f, 1.0f, "gradientColor");
    expectColor(font.shadowColor, 0.5f, 0.5f, 0.5f, 1.0f, "shadowColor");
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.shadow, 0);
    EXPECT_EQ(font.gradient, 0);
    EXPECT_EQ(font.italics, 0);
    EXPECT_EQ(font.bold, 0);
    EXPECT_EQ(font.regionOn, 0);
    EXPECT_EQ(font.regionX, 0);
    EXPECT_EQ(font.regionY, 0);
    EXPECT_EQ(font.regionW, 0);
    EXPECT_EQ(font.regionH, 0);
}

// Every style field away from its default, by direct writes.
void scrambleStyle() {
    font.foreColor = {0.1f, 0.2f, 0.3f, 0.4f};
    font.gradientColor = {0.6f, 0.7f, 0.8f, 0.9f};
    font.shadowColor = {-1.0f, 2.0f, 3.0f, 4.0f};
    font.size = 30;
    font.shadow = 1;
    font.gradient = 7;
    font.italics = 8;
    font.bold = 1;
    font.regionOn = 1;
    font.regionX = 10;
    font.regionY = 200;
    font.regionW = 200;
    font.regionH = 100;
}

// Defined first so that a whole-executable run sees the library untouched.
TEST_F(StateTest, ObjectsHoldTheirInitialValuesAtLoad) {
    expectDefaultStyle();
    EXPECT_EQ(font.cellU, 0.0f);
    EXPECT_EQ(font.cellV, 0.0f);
    EXPECT_EQ(font.gridRows, 16);
    EXPECT_EQ(font.gridCols, 16);
    EXPECT_EQ(font.texture, 0u);
    expectColor(white, 1.0f, 1.0f, 1.0f, 1.0f, "white");
    expectColor(gray, 0.5f, 0.5f, 0.5f, 1.0f, "gray");
    EXPECT_EQ(texFormat, 0);
    for (int i = 0; i < 257; ++i) {
        EXPECT_EQ(tPoints[i].u, 0.0f) << "entry " << i;
        EXPECT_EQ(tPoints[i].v, 0.0f) << "entry " << i;
    }
    // All-zero bits, not merely equal to zero (-0.0f would compare equal).
    static const GlyphOrigin zeros[257] = {};
    EXPECT_EQ(std::memcmp(tPoints, zeros, sizeof zeros), 0);
}

TEST_F(StateTest, ResetRestoresTheStyleAndKeepsTheFont) {
    font.cellU = 0.03125f;
    font.cellV = 0.125f;
    font.gridRows = 8;
    font.gridCols = 32;
    font.texture = 77;
    tPoints[5] = {0.25f, 0.5f};
    texFormat = GL_RGB;
    scrambleStyle();

    fontReset();

    expectDefaultStyle();
    EXPECT_EQ(font.cellU, 0.03125f);
    EXPECT_EQ(font.cellV, 0.125f);
    EXPECT_EQ(font.gridRows, 8);
    EXPECT_EQ(font.gridCols, 32);
    EXPECT_EQ(font.texture, 77u);
    EXPECT_EQ(tPoints[5].u, 0.25f);
    EXPECT_EQ(tPoints[5].v, 0.5f);
    EXPECT_EQ(texFormat, GL_RGB);
}

TEST_F(StateTest, ResetUndoesEverySetter) {
    fontSize(30);
    fontShadow();
    fontGradient();
    fontRegion(10, 300, 200, 100);
    fontColor(1.0f, 0.0f, 0.0f);
    fontShadowColorA(0.0f, 1.0f, 0.0f, 0.5f);
    fontGradientColor(0.0f, 0.0f, 1.0f);
    fontReset();
    expectDefaultStyle();
}

TEST_F(StateTest, ColourResetsCopyWhiteAndGrayAsTheyAreAtTheCall) {
    scrambleStyle();
    white = {0.0f, 1.0f, 0.0f, 1.0f};
    gray = {0.25f, 0.0f, 0.75f, 0.5f};

    fontForeColorReset();
    expectColor(font.foreColor, 0.0f, 1.0f, 0.0f, 1.0f, "foreColor");
    // Each reset writes its own field only.
    expectColor(font.shadowColor, -1.0f, 2.0f, 3.0f, 4.0f, "shadowColor after fore reset");
    expectColor(font.gradientColor, 0.6f, 0.7f, 0.8f, 0.9f, "gradientColor after fore reset");

    fontShadowColorReset();
    expectColor(font.shadowColor, 0.25f, 0.0f, 0.75f, 0.5f, "shadowColor");
    expectColor(font.gradientColor, 0.6f, 0.7f, 0.8f, 0.9f, "gradientColor after shadow reset");

    fontGradientColorReset();
    expectColor(font.gradientColor, 0.25f, 0.0f, 0.75f, 0.5f, "gradientColor");

    // fontReset goes through the same resets, so the new defaults hold.
    white = {0.5f, 0.5f, 0.0f, 1.0f};
    scrambleStyle();
    fontReset();
    expectColor(font.foreColor, 0.5f, 0.5f, 0.0f, 1.0f, "foreColor after fontReset");
    expectColor(font.shadowColor, 0.25f, 0.0f, 0.75f, 0.5f, "shadowColor after fontReset");
}

TEST_F(StateTest, ShadowAndGradientColoursAreSeparateCopies) {
    fontReset();
    fontShadowColor(1.0f, 0.0f, 0.0f);
    expectColor(font.gradientColor, 0.5f, 0.5f, 0.5f, 1.0f, "gradientColor");
    expectColor(gray, 0.5f, 0.5f, 0.5f, 1.0f, "gray");
    fontGradientColor(0.0f, 1.0f, 0.0f);
    expectColor(font.shadowColor, 1.0f, 0.0f, 0.0f, 1.0f, "shadowColor");
    fontColor(0.0f, 0.0f, 1.0f);
    expectColor(white, 1.0f, 1.0f, 1.0f, 1.0f, "white");
}

}  // namespace
