// The exported objects at library load, and the four resets.
#include <gtest/gtest.h>

#include <cstdint>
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

// The thirteen style fields: each one's default, and a value away from it.
template <class T>
struct StyleField {
    const char *name;
    // A pointer to member, so one row serves for both reading and writing: font.*f.field reaches
    // the named field of the live object.
    T FontState::*field;
    T byDefault;
    T scrambled;
};

// Each scrambled component differs from its default, so a reset that misses one is caught.
// gradientColor and shadowColor share a default but not a scrambled value, which keeps a mix-up of
// the two visible.
const StyleField<Color4f> kColorStyle[] = {
    {"foreColor", &FontState::foreColor, {1.0f, 1.0f, 1.0f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.4f}},
    {"gradientColor", &FontState::gradientColor, {0.5f, 0.5f, 0.5f, 1.0f}, {0.6f, 0.7f, 0.8f, 0.9f}},
    {"shadowColor", &FontState::shadowColor, {0.5f, 0.5f, 0.5f, 1.0f}, {-1.0f, 2.0f, 3.0f, 4.0f}},
};

// A style field added to FontState needs a row here or above, since scrambleStyle and
// expectDefaultStyle see only the fields listed.
const StyleField<int32_t> kIntStyle[] = {
    {"size", &FontState::size, 12, 30},        {"shadow", &FontState::shadow, 0, 1},
    {"gradient", &FontState::gradient, 0, 7},  {"italics", &FontState::italics, 0, 8},
    {"bold", &FontState::bold, 0, 1},          {"regionOn", &FontState::regionOn, 0, 1},
    {"regionX", &FontState::regionX, 0, 10},   {"regionY", &FontState::regionY, 0, 200},
    {"regionW", &FontState::regionW, 0, 200},  {"regionH", &FontState::regionH, 0, 100},
};

// The colours expected here are the load-time white and gray, so after a reset this holds only
// while the test has left those two objects alone.
void expectDefaultStyle() {
    for (const auto &f : kColorStyle) {
        const Color4f &d = f.byDefault;
        expectColor(font.*f.field, d.r, d.g, d.b, d.a, f.name);
    }
    for (const auto &f : kIntStyle) EXPECT_EQ(font.*f.field, f.byDefault) << f.name;
}

// Every style field away from its default, by direct writes.
void scrambleStyle() {
    for (const auto &f : kColorStyle) font.*f.field = f.scrambled;
    for (const auto &f : kIntStyle) font.*f.field = f.scrambled;
}

// The fields of the loaded font, which the resets keep: as the library
// starts, and as a test sets them.
struct FontFields {
    float cellU, cellV;
    int32_t gridRows, gridCols;
    uint32_t texture;
};
constexpr FontFields kFontAtLoad = {0.0f, 0.0f, 16, 16, 0};
// Every field differs from kFontAtLoad, and rows differ from columns, so neither a reset to the
// load values nor a swap goes unnoticed. The cell sizes are 1/32 and 1/8, exact in binary,
// matching 32 columns and 8 rows.
constexpr FontFields kSomeFont = {0.03125f, 0.125f, 8, 32, 77};

void setFontFields(const FontFields &f) {
    font.cellU = f.cellU;
    font.cellV = f.cellV;
    font.gridRows = f.gridRows;
    font.gridCols = f.gridCols;
    font.texture = f.texture;
}

void expectFontFields(const FontFields &f) {
    EXPECT_EQ(font.cellU, f.cellU);
    EXPECT_EQ(font.cellV, f.cellV);
    EXPECT_EQ(font.gridRows, f.gridRows);
    EXPECT_EQ(font.gridCols, f.gridCols);
    EXPECT_EQ(font.texture, f.texture);
}

// Defined first so that a whole-executable run sees the library untouched.
TEST_F(StateTest, ObjectsHoldTheirInitialValuesAtLoad) {
    // The test calls no reset before the checks, as one would hide a wrong initial value.
    expectDefaultStyle();
    expectFontFields(kFontAtLoad);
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
    setFontFields(kSomeFont);
    tPoints[5] = {0.25f, 0.5f};
    texFormat = GL_RGB;
    scrambleStyle();

    fontReset();

    expectDefaultStyle();
    expectFontFields(kSomeFont);
    EXPECT_EQ(tPoints[5].u, 0.25f);
    EXPECT_EQ(tPoints[5].v, 0.5f);
    EXPECT_EQ(texFormat, GL_RGB);
}

TEST_F(StateTest, ResetUndoesEverySetter) {
    // Unlike scrambleStyle, this goes through the public calls. The region stores 300 - 100 = 200
    // as regionY, and all of its fields have to return to 0.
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
    // Values unlike the load-time ones, so a reset built on fixed constants instead of the live
    // objects fails. The fixture puts both objects back after the test.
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
    // Both colours start with gray's value. If either field referred to gray, or to the other
    // field, the red stored next would show up there too.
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
