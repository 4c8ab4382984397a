// The same layout as seen from C++, fixed at compile time.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "gridfont.h"

namespace {

// The static_asserts stop the build when a size, an offset or a field type changes, before any
// test can run. The tests then look at the same records at run time: one walks FontState with a
// running offset, so that a failure tells which field moved, and the other reads a colour through
// a plain float pointer.
static_assert(sizeof(Color4f) == 16 && offsetof(Color4f, a) == 12, "Color4f");
static_assert(sizeof(GlyphOrigin) == 8 && offsetof(GlyphOrigin, v) == 4, "GlyphOrigin");
// Three colours, ten fields from size to regionH, cellU with cellV, then gridRows, gridCols and
// texture: 48 + 40 + 8 + 12 = 108. Any padding would make sizeof larger than this sum.
static_assert(sizeof(FontState) == 3 * 16 + 10 * 4 + 2 * 4 + 3 * 4, "FontState has no padding");
static_assert(std::is_standard_layout<FontState>::value && std::is_trivially_copyable<FontState>::value,
              "FontState is a plain C record");
// is_same also tells signed from unsigned, which a size check cannot.
static_assert(std::is_same<decltype(font.size), int32_t>::value && std::is_same<decltype(font.texture), uint32_t>::value,
              "fixed-width fields");
static_assert(sizeof(tPoints) / sizeof(tPoints[0]) == 257, "tPoints has 257 entries");
static_assert(std::is_same<decltype(texFormat), int32_t>::value, "texFormat");

TEST(AbiLayout, FieldsFollowEachOtherInOrder) {
    const size_t offsets[] = {
        offsetof(FontState, foreColor), offsetof(FontState, gradientColor), offsetof(FontState, shadowColor),
        offsetof(FontState, size),      offsetof(FontState, shadow),        offsetof(FontState, gradient),
        offsetof(FontState, italics),   offsetof(FontState, bold),          offsetof(FontState, regionOn),
        offsetof(FontState, regionX),   offsetof(FontState, regionY),       offsetof(FontState, regionW),
        offsetof(FontState, regionH),   offsetof(FontState, cellU),         offsetof(FontState, cellV),
        offsetof(FontState, gridRows),  offsetof(FontState, gridCols),      offsetof(FontState, texture),
    };
    // Runs parallel to offsets, one width per field in the same order; a new field needs an entry
    // in both.
    const size_t widths[] = {16, 16, 16, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    size_t at = 0;
    for (size_t i = 0; i < sizeof offsets / sizeof offsets[0]; ++i) {
        // at is the sum of the widths before field i: 48 for size (i = 3), 52 for shadow. It is
        // not reset after a mismatch, so a gap also shows at the fields that follow.
        EXPECT_EQ(offsets[i], at) << "field " << i;
        at += widths[i];
    }
    // Catches what the loop cannot: padding or an unlisted field after texture.
    EXPECT_EQ(at, sizeof(FontState));
}

TEST(AbiLayout, ColourCanBeHandedToGLAsFourFloats) {
    const Color4f c = {0.25f, 0.5f, 0.75f, 1.0f};
    const float *v = &c.r;
    // v[3] lies 3 * 4 = 12 bytes after r, the offset of a.
    EXPECT_EQ(v[3], 1.0f);
}

}  // namespace
