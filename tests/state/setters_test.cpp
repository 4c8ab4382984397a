// The style and colour setters: plain stores, bit for bit, nothing clamped.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "gl_fixture.h"
#include "gridfont.h"

namespace {

using SettersTest = gridfont_support::LibraryTest;

// Copies the bytes instead of casting the pointer, which the aliasing rules forbid. Comparing the
// results tells -0.0f from 0.0f and lets a NaN match itself, neither of which == on floats does.
std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float fromBits(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Passes only when all four bit patterns agree. The message prints floats, so two NaNs that differ
// in payload both show as nan there.
void expectBits(const Color4f &c, const float (&want)[4], const char *what) {
    const float got[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bits(got[i]), bits(want[i])) << what << " component " << i << ": got " << got[i]
                                               << ", want " << want[i];
}

TEST_F(SettersTest, SizeShadowAndGradientStoreWithoutChecks) {
    for (int size : {24, 0, -5, INT_MIN, INT_MAX}) {
        fontSize(size);
        EXPECT_EQ(font.size, size);
    }
    const FontState before = font;
    // Each is called twice because, from 0, a counter would end at 2 and a toggle back at 0; only
    // a store of 1 passes.
    fontShadow();
    fontShadow();
    fontGradient();
    fontGradient();
    EXPECT_EQ(font.shadow, 1);  // set to 1, not counted
    EXPECT_EQ(font.gradient, 1);
    FontState expected = before;
    expected.shadow = 1;
    expected.gradient = 1;
    EXPECT_EQ(std::memcmp(&font, &expected, sizeof font), 0) << "other fields changed";
}

TEST_F(SettersTest, RegionStoresTheBottomEdge) {
    struct Case {
        int x, y, w, h;
        int bottom;
    };
    // The bottom edge is y - h: 100 - 40 gives 60, 10 - 30 gives -20, and -5 - (-20) gives 15. The
    // INT_MAX and INT_MIN rows subtract equal values, so they reach 0 without overflow.
    const Case cases[] = {
        {10, 100, 50, 40, 60},
        {0, 10, 20, 30, -20},
        {-5, -5, -10, -20, 15},  // negative sizes are stored as they are
        {7, 0, 0, 0, 0},
        {1, INT_MAX, 3, INT_MAX, 0},
        {2, INT_MIN, 4, INT_MIN, 0},
    };
    for (const Case &c : cases) {
        // Cleared every round so that the 1 checked below comes from this call and not from the
        // row before.
        font.regionOn = 0;
        fontRegion(c.x, c.y, c.w, c.h);
        EXPECT_EQ(font.regionOn, 1);
        EXPECT_EQ(font.regionX, c.x);
        EXPECT_EQ(font.regionY, c.bottom) << "fontRegion(" << c.x << ", " << c.y << ", " << c.w << ", " << c.h << ")";
        EXPECT_EQ(font.regionW, c.w);
        EXPECT_EQ(font.regionH, c.h);
    }
    // A second region replaces the first.
    fontRegion(1, 2, 3, 4);
    EXPECT_EQ(font.regionY, -2);
}

TEST_F(SettersTest, RegionWithAnUnrepresentableBottomStillStoresTheRest) {
    // y - h does not fit an int here; what lands in regionY is the library's
    // affair, but the call must be defined (the sanitizer build checks).
    fontRegion(3, INT_MIN, 5, 1);
    EXPECT_EQ(font.regionOn, 1);
    EXPECT_EQ(font.regionX, 3);
    EXPECT_EQ(font.regionW, 5);
    EXPECT_EQ(font.regionH, 1);
    // The call above goes below INT_MIN by one; INT_MAX - (-1) goes above INT_MAX by one. regionY
    // is left unchecked both times.
    fontRegion(3, INT_MAX, 5, -1);
    EXPECT_EQ(font.regionH, -1);
}

// The twelve colour setters, all driven with the same awkward values.
enum Field { Fore, Shadow, Gradient };
enum Shape { RGB, RGBA, RGBp, RGBAp };

// One row of the table. Exactly one of the three pointers is set, and shape says which: call()
// picks by shape without testing for null, so a row whose shape and pointer disagree would jump
// through a null pointer.
struct Setter {
    const char *name;
    Field field;
    Shape shape;
    void (*rgb)(float, float, float);
    void (*rgba)(float, float, float, float);
    void (*ptr)(const float *);
};

const Setter kSetters[] = {
    {"fontColor", Fore, RGB, fontColor, nullptr, nullptr},
    {"fontColorA", Fore, RGBA, nullptr, fontColorA, nullptr},
    {"fontColorp", Fore, RGBp, nullptr, nullptr, fontColorp},
    {"fontColorAp", Fore, RGBAp, nullptr, nullptr, fontColorAp},
    {"fontShadowColor", Shadow, RGB, fontShadowColor, nullptr, nullptr},
    {"fontShadowColorA", Shadow, RGBA, nullptr, fontShadowColorA, nullptr},
    {"fontShadowColorp", Shadow, RGBp, nullptr, nullptr, fontShadowColorp},
    {"fontShadowColorAp", Shadow, RGBAp, nullptr, nullptr, fontShadowColorAp},
    {"fontGradientColor", Gradient, RGB, fontGradientColor, nullptr, nullptr},
    {"fontGradientColorA", Gradient, RGBA, nullptr, fontGradientColorA, nullptr},
    {"fontGradientColorp", Gradient, RGBp, nullptr, nullptr, fontGradientColorp},
    {"fontGradientColorAp", Gradient, RGBAp, nullptr, nullptr, fontGradientColorAp},
};

Color4f &fieldOf(Field f) {
    return f == Fore ? font.foreColor : f == Shadow ? font.shadowColor : font.gradientColor;
}

// v needs four floats for RGBA and RGBAp, three for the other shapes. The pointer forms get v
// unchanged, so how many floats are read is up to the setter.
void call(const Setter &s, const float *v) {
    switch (s.shape) {
        case RGB: s.rgb(v[0], v[1], v[2]); break;
        case RGBA: s.rgba(v[0], v[1], v[2], v[3]); break;
        case RGBp: case RGBAp: s.ptr(v); break;
    }
}

TEST_F(SettersTest, ColourSettersStoreEveryComponentBitForBit) {
    const float quiet = std::numeric_limits<float>::quiet_NaN();
    const float payloadNaN = fromBits(0x7fc12345u);
    const float denormal = std::numeric_limits<float>::denorm_min();
    const float values[][4] = {
        {0.2f, 0.4f, 0.6f, 0.5f},
        {2.0f, -1.0f, 0.5f, 3.0f},  // outside 0..1: not clamped
        {-0.0f, denormal, std::numeric_limits<float>::max(), -0.0f},
        {payloadNaN, INFINITY, -INFINITY, quiet},
    };
    for (const Setter &s : kSetters) {
        for (const auto &v : values) {
            // 9, 8 and 7 appear nowhere in values, so a missed store is seen as well as one
            // landing in the wrong colour.
            font.foreColor = {9.0f, 9.0f, 9.0f, 9.0f};
            font.shadowColor = {8.0f, 8.0f, 8.0f, 8.0f};
            font.gradientColor = {7.0f, 7.0f, 7.0f, 7.0f};
            const FontState before = font;
            call(s, v);
            // The three-component forms must set alpha to 1 and drop v[3]: the second row gives
            // {2, -1, 0.5, 1} through fontColor and {2, -1, 0.5, 3} through fontColorA.
            const bool hasAlpha = s.shape == RGBA || s.shape == RGBAp;
            const float want[4] = {v[0], v[1], v[2], hasAlpha ? v[3] : 1.0f};
            expectBits(fieldOf(s.field), want, s.name);
            // Nothing else in the record moves.
            FontState expected = before;
            Color4f &target = s.field == Fore ? expected.foreColor
                              : s.field == Shadow ? expected.shadowColor
                                                  : expected.gradientColor;
            // Takes over the value already checked by expectBits, so the memcmp can fail only on
            // bytes outside the target field.
            target = fieldOf(s.field);
            EXPECT_EQ(std::memcmp(&font, &expected, sizeof font), 0) << s.name << " wrote another field";
        }
    }
}

// Three floats at the very end of a readable page, a no-access page behind
// them: a setter that reads a fourth float faults.
class EdgeOfPage {
public:
    EdgeOfPage() {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void *m = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = m == MAP_FAILED ? nullptr : static_cast<char *>(m);
        if (base_) mprotect(base_ + page_, page_, PROT_NONE);
    }
    ~EdgeOfPage() {
        if (base_) munmap(base_, 2 * page_);
    }
    // With n = 3 the result lies 12 bytes before the no-access page, so v[2] is the last readable
    // float. Call it only when ok() is true.
    float *floats(size_t n) { return reinterpret_cast<float *>(base_ + page_) - n; }
    bool ok() const { return base_ != nullptr; }

private:
    size_t page_ = 0;
    char *base_ = nullptr;
};

TEST_F(SettersTest, PointerFormsReadExactlyTheirFloats) {
    EdgeOfPage mem;
    ASSERT_TRUE(mem.ok());
    for (const Setter &s : kSetters) {
        if (s.shape != RGBp && s.shape != RGBAp) continue;
        const size_t n = s.shape == RGBp ? 3 : 4;
        float *v = mem.floats(n);
        const float src[4] = {0.125f, 0.25f, 0.375f, 0.5f};
        // Copies just n floats: a fourth one for a three-float form would hit the no-access page
        // here, before the setter runs.
        std::memcpy(v, src, n * sizeof(float));
        s.ptr(v);  // a read past v[n - 1] dies here
        const float want[4] = {0.125f, 0.25f, 0.375f, n == 4 ? 0.5f : 1.0f};
        expectBits(fieldOf(s.field), want, s.name);
        // The setter kept no reference to the array.
        v[0] = 0.875f;
        EXPECT_EQ(fieldOf(s.field).r, 0.125f) << s.name;
    }
}

TEST_F(SettersTest, ThreeFloatFormsIgnoreAFourthFloat) {
    // The fourth value is readable and 0, so a setter that took it as alpha would leave 0 instead
    // of 1 without faulting.
    const float rgbx[4] = {0.1f, 0.2f, 0.3f, 0.0f};
    fontColorp(rgbx);
    fontShadowColorp(rgbx);
    fontGradientColorp(rgbx);
    for (const Color4f *c : {&font.foreColor, &font.shadowColor, &font.gradientColor}) EXPECT_EQ(c->a, 1.0f);
}

}  // namespace
