// The loader's red/blue exchange, built into this test from the library's
// source: against a plain byte loop, for pixel counts around the block the
// word form works in, at both colour depths.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "load/pixels.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (unsigned char &c : b) c = static_cast<unsigned char>(rng());
    return b;
}

TEST(PixelPass, RedBlueExchangeMatchesByteLoop) {
    for (int bpp : {3, 4}) {
        for (size_t n : {size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{31}, size_t{33}, size_t{64}, size_t{100},
                         size_t{512}}) {
            SCOPED_TRACE(testing::Message() << bpp << " bytes x " << n);
            // One byte of slack on each side: nothing outside the pixels moves.
            Bytes p = noise(bpp * n + 2, static_cast<unsigned>(n));
            Bytes expected = p;
            for (size_t i = 1; i + 2 < expected.size() - 1; i += static_cast<size_t>(bpp)) std::swap(expected[i], expected[i + 2]);
            gridfont::swapRedBlue(p.data() + 1, n, bpp);
            EXPECT_EQ(p, expected);
        }
    }
}

TEST(PixelPass, UprightTurnsRowsAndColumns) {
    // 3 x 2 pixels of 3 bytes: rows top-down and columns right to left.
    Bytes p = {1, 1, 1, 2, 2, 2, 3, 3, 3, /* second row */ 4, 4, 4, 5, 5, 5, 6, 6, 6};
    gridfont::makeUpright(p.data(), 3, 2, 3, true, true);
    EXPECT_EQ(p, (Bytes{6, 6, 6, 5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1}));
}

}  // namespace
