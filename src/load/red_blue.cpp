#include "load/red_blue.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gridfont {
namespace {

// The blue-red exchange runs over the whole image right after the read, so
// it is written for the compiler to vectorise: pixels are taken as 32-bit
// words (copied in and out with memcpy, so alignment never matters) in
// blocks of a fixed size, the block loop having a trip count that is a
// multiple of any vector width; a scalar loop does the rest. The word forms
// assume little-endian byte order; elsewhere the plain byte loop is used.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kWordSwaps = true;
#else
constexpr bool kWordSwaps = false;
#endif

void swapBytes02(unsigned char *p, size_t pixels, size_t bpp) {
    for (const unsigned char *end = p + pixels * bpp; p != end; p += bpp) {
        const unsigned char b = p[0];
        p[0] = p[2];
        p[2] = b;
    }
}

inline uint32_t loadWord(const unsigned char *p) {
    uint32_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}
inline void storeWord(unsigned char *p, uint32_t x) { std::memcpy(p, &x, sizeof x); }

// Bytes 0 and 2 of a little-endian word exchanged, bytes 1 and 3 kept.
inline uint32_t swapWord02(uint32_t x) {
    return (x & 0xFF00FF00u) | ((x >> 16) & 0xFFu) | ((x & 0xFFu) << 16);
}

}  // namespace

void swapRedBlue4(unsigned char *p, size_t pixels) {
    if (!kWordSwaps) return swapBytes02(p, pixels, 4);
    constexpr size_t kBlock = 16;  // pixels per block
    size_t i = 0;
    for (; pixels - i >= kBlock; i += kBlock) {
        unsigned char *b = p + 4 * i;
        for (size_t k = 0; k < kBlock; ++k) storeWord(b + 4 * k, swapWord02(loadWord(b + 4 * k)));
    }
    swapBytes02(p + 4 * i, pixels - i, 4);
}

// 3-byte pixels: words do not fit them, and GCC does not vectorise the
// byte loop, so with SSE2 (always there on x86_64; the 32-bit library is
// built without it and takes the byte loop) 16 pixels are done as three
// 16-byte vectors. Within such a 48-byte run, byte i takes byte i + 2 when
// i % 3 == 0 and byte i - 2 when i % 3 == 2, and no byte reaches outside the
// run.
#if defined(__SSE2__)
void swapRedBlue3(unsigned char *p, size_t pixels) {
    alignas(16) static const unsigned char kMasks[3][48] = {
        {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0,
         0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0},
        {0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0,
         0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0},
        {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF,
         0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF},
    };
    auto mask = [](int which, int part) {
        return _mm_load_si128(reinterpret_cast<const __m128i *>(kMasks[which] + 16 * part));
    };
    const __m128i from2[3] = {mask(0, 0), mask(0, 1), mask(0, 2)};  // takes byte i + 2
    const __m128i keep[3] = {mask(1, 0), mask(1, 1), mask(1, 2)};
    const __m128i from0[3] = {mask(2, 0), mask(2, 1), mask(2, 2)};  // takes byte i - 2
    constexpr size_t kRun = 16;  // pixels
    size_t i = 0;
    for (; pixels - i >= kRun; i += kRun) {
        __m128i *q = reinterpret_cast<__m128i *>(p + 3 * i);
        const __m128i v0 = _mm_loadu_si128(q), v1 = _mm_loadu_si128(q + 1), v2 = _mm_loadu_si128(q + 2);
        const __m128i up0 = _mm_or_si128(_mm_srli_si128(v0, 2), _mm_slli_si128(v1, 14));
        const __m128i up1 = _mm_or_si128(_mm_srli_si128(v1, 2), _mm_slli_si128(v2, 14));
        const __m128i up2 = _mm_srli_si128(v2, 2);
        const __m128i down0 = _mm_slli_si128(v0, 2);
        const __m128i down1 = _mm_or_si128(_mm_slli_si128(v1, 2), _mm_srli_si128(v0, 14));
        const __m128i down2 = _mm_or_si128(_mm_slli_si128(v2, 2), _mm_srli_si128(v1, 14));
        auto merge = [&](int k, __m128i up, __m128i v, __m128i down) {
            return _mm_or_si128(_mm_or_si128(_mm_and_si128(up, from2[k]), _mm_and_si128(v, keep[k])),
                                _mm_and_si128(down, from0[k]));
        };
        _mm_storeu_si128(q, merge(0, up0, v0, down0));
        _mm_storeu_si128(q + 1, merge(1, up1, v1, down1));
        _mm_storeu_si128(q + 2, merge(2, up2, v2, down2));
    }
    swapBytes02(p + 3 * i, pixels - i, 3);
}
#else
void swapRedBlue3(unsigned char *p, size_t pixels) { swapBytes02(p, pixels, 3); }
#endif


}  // namespace gridfont
