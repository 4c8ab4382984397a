// The loader's vector passes over pixel rows, built into this test from the
// library's source: each against a plain byte loop, for row lengths around
// the vector widths and for every path a CPU may take.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <random>
#include <vector>

#include "load/red_blue.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (unsigned char &c : b) c = static_cast<unsigned char>(rng());
    return b;
}

// The plain meaning: bytes 0 and 2 of each pixel exchanged, acc the byte-wise
// maximum (of |p - pattern| where there is a pattern).
void reference(Bytes &p, size_t bpp, Bytes &acc, const Bytes *pattern) {
    for (size_t i = 0; i < p.size(); ++i) {
        const int v = pattern ? std::abs(int{p[i]} - int{(*pattern)[i]}) : p[i];
        if (v > acc[i]) acc[i] = static_cast<unsigned char>(v);
    }
    if (bpp >= 3)
        for (size_t i = 0; i + 2 < p.size(); i += bpp) std::swap(p[i], p[i + 2]);
}

const size_t kPixels[] = {1, 3, 4, 5, 15, 16, 17, 31, 32, 33, 64, 100, 512};

TEST(PixelPass, FourBytesWithMaxima) {
    for (size_t n : kPixels) {
        SCOPED_TRACE(n);
        Bytes a = noise(4 * n, 1), b = noise(4 * n, 2), acc = noise(4 * n, 3) /* not all zero */;
        for (unsigned char &c : acc) c /= 2;
        Bytes wantA = a, wantB = b, wantAcc = acc;
        reference(wantA, 4, wantAcc, nullptr);
        reference(wantB, 4, wantAcc, nullptr);
        for (auto pass : {gridfont::swapRedBlue4Max2, gridfont::swapRedBlue4Max2Portable}) {
            Bytes gotA = a, gotB = b, gotAcc = acc;
            pass(gotA.data(), gotB.data(), n, gotAcc.data());
            EXPECT_EQ(gotA, wantA);
            EXPECT_EQ(gotB, wantB);
            EXPECT_EQ(gotAcc, wantAcc);
        }
        Bytes one = a, oneAcc = acc, wantOne = a, wantOneAcc = acc;
        reference(wantOne, 4, wantOneAcc, nullptr);
        gridfont::swapRedBlue4Max(one.data(), n, oneAcc.data());
        EXPECT_EQ(one, wantOne);
        EXPECT_EQ(oneAcc, wantOneAcc);
    }
}

TEST(PixelPass, ThreeBytesAgainstAPatternAndGreyMaxima) {
    for (size_t n : kPixels) {
        SCOPED_TRACE(n);
        const Bytes pattern = noise(3 * n, 4);
        Bytes p = noise(3 * n, 5), acc(3 * n, 0), want = p, wantAcc = acc;
        reference(want, 3, wantAcc, &pattern);
        gridfont::swapRedBlue3Gather(p.data(), n, pattern.data(), acc.data());
        EXPECT_EQ(p, want);
        EXPECT_EQ(acc, wantAcc);

        Bytes grey = noise(n, 6), greyAcc(n, 7), wantGreyAcc = greyAcc;
        Bytes wantGrey = grey;
        reference(wantGrey, 1, wantGreyAcc, nullptr);
        gridfont::maxInto(grey.data(), n, greyAcc.data());
        EXPECT_EQ(greyAcc, wantGreyAcc);
    }
}

TEST(PixelPass, FirstAndLastAboveAThreshold) {
    for (size_t bpp : {size_t{1}, size_t{4}}) {
        for (int n : {2, 4, 8, 16, 32, 64}) {
            for (int first = 0; first < n; first += 3) {
                for (int last = first; last < n; last += 5) {
                    Bytes p(static_cast<size_t>(n) * bpp, 200);  // every other lane is no ink
                    for (size_t i = bpp - 1; i < p.size(); i += bpp) p[i] = 10;
                    p[static_cast<size_t>(first) * bpp + bpp - 1] = 65;
                    p[static_cast<size_t>(last) * bpp + bpp - 1] = 99;
                    int a = -1, b = -1;
                    ASSERT_TRUE(gridfont::firstAndLastAbove(p.data(), n, static_cast<int>(bpp), static_cast<int>(bpp - 1),
                                                            64, a, b))
                        << "bpp " << bpp << ", " << n << " texels";
                    EXPECT_EQ(a, first);
                    EXPECT_EQ(b, last);
                }
            }
            Bytes none(static_cast<size_t>(n) * bpp, bpp == 1 ? 64 : 200);
            for (size_t i = bpp - 1; i < none.size(); i += bpp) none[i] = 64;
            int a = 0, b = 0;
            EXPECT_FALSE(gridfont::firstAndLastAbove(none.data(), n, static_cast<int>(bpp), static_cast<int>(bpp - 1), 64, a, b));
        }
    }
}

}  // namespace
