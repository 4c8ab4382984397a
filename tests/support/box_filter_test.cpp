// The box-filter reference the texture filters are measured against: areas
// of texels under whole, fractional and clipped footprints, and a quad's
// pixels at minification and magnification.
#include <gtest/gtest.h>

#include "box_filter.h"

namespace {

using gridfont_support::TexelPlane;

// 4 x 2 texels of two components, rows from the bottom.
const unsigned char kTexels[] = {0, 1, 40, 2, 80, 3, 120, 4,  //
                                 160, 5, 200, 6, 240, 7, 255, 246};

TEST(BoxFilter, AveragesTheAreaUnderTheFootprint) {
    const TexelPlane p{kTexels, 4, 2, 2, 0};
    const struct {
        double x0, y0, x1, y1, want;
        const char *what;
    } cases[] = {
        {1, 0, 2, 1, 40, "one whole texel"},
        {0, 0, 2, 2, (0 + 40 + 160 + 200) / 4.0, "2 x 2 texels"},
        {0.5, 0, 1.5, 1, 20, "half of two texels"},
        {1.75, 0.5, 2.25, 1.5, (40 + 80 + 200 + 240) / 4.0, "a corner of four"},
        {3, 1, 5, 2, 255 / 2.0, "half outside the image"},
        {2, 1, 2, 2, 0, "no area"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(gridfont_support::boxAverage(p, c.x0, c.y0, c.x1, c.y1), c.want);
    }
    const TexelPlane second{kTexels, 4, 2, 2, 1};
    EXPECT_DOUBLE_EQ(gridfont_support::boxAverage(second, 3, 1, 4, 2), 246);
}

TEST(BoxFilter, QuadPixelsShowTheirShareOfTheRectangle) {
    const TexelPlane p{kTexels, 4, 2, 2, 0};
    gridfont_support::ReferenceFrame f(4, 3);
    f.putQuad(p, 1, 1, 2, 1, 0, 0, 4, 2);  // 4 x 2 texels into 2 x 1 pixels
    EXPECT_DOUBLE_EQ(f.value[1 * 4 + 1], (0 + 40 + 160 + 200) / 4.0);
    EXPECT_DOUBLE_EQ(f.value[1 * 4 + 2], (80 + 120 + 240 + 255) / 4.0);
    int covered = 0;
    for (unsigned char c : f.covered) covered += c;
    EXPECT_EQ(covered, 2);
    f.putQuad(p, 0, 0, 4, 2, 3, 1, 1, 1);  // one texel magnified; replaces what was there
    EXPECT_DOUBLE_EQ(f.value[0], 255);
    EXPECT_DOUBLE_EQ(f.value[1 * 4 + 2], 255);
}

}  // namespace
