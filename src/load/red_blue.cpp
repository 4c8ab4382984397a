#include "load/red_blue.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__)
#include <cpuid.h>
#include <tmmintrin.h>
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

inline unsigned char absDiff(unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(a > b ? a - b : b - a);
}

// acc[i] = max(acc[i], |p[i] - pattern[i]|) for n bytes, the scalar way.
void gatherBytes(const unsigned char *p, size_t n, const unsigned char *pattern, unsigned char *acc) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char d = absDiff(p[i], pattern[i]);
        if (d > acc[i]) acc[i] = d;
    }
}

#if defined(__SSE2__)
inline __m128i load16(const unsigned char *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
inline void store16(unsigned char *p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }
inline __m128i absDiff16(__m128i a, __m128i b) { return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)); }

// Bytes 0 and 2 of each 32-bit lane exchanged.
inline __m128i swapLanes02(__m128i v) {
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_and_si128(v, keep),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                     _mm_slli_epi32(_mm_and_si128(v, low), 16)));
}

// 3-byte pixels: words do not fit them, and GCC does not vectorise the
// byte loop, so with SSE2 (always there on x86_64; the 32-bit library is
// built without it and takes the byte loops) 16 pixels are done as three
// 16-byte vectors. Within such a
// 48-byte run, byte i takes byte i + 2 when i % 3 == 0 and byte i - 2 when
// i % 3 == 2, and no byte reaches outside the run.
struct Swap48 {
    __m128i from2[3], keep[3], from0[3];

    Swap48() {
        alignas(16) static const unsigned char kMasks[3][48] = {
            {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0,
             0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0},
            {0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0,
             0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0},
            {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF,
             0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF},
        };
        for (int k = 0; k < 3; ++k) {
            from2[k] = _mm_load_si128(reinterpret_cast<const __m128i *>(kMasks[0] + 16 * k));
            keep[k] = _mm_load_si128(reinterpret_cast<const __m128i *>(kMasks[1] + 16 * k));
            from0[k] = _mm_load_si128(reinterpret_cast<const __m128i *>(kMasks[2] + 16 * k));
        }
    }

    void operator()(__m128i &v0, __m128i &v1, __m128i &v2) const {
        const __m128i up0 = _mm_or_si128(_mm_srli_si128(v0, 2), _mm_slli_si128(v1, 14));
        const __m128i up1 = _mm_or_si128(_mm_srli_si128(v1, 2), _mm_slli_si128(v2, 14));
        const __m128i up2 = _mm_srli_si128(v2, 2);
        const __m128i down0 = _mm_slli_si128(v0, 2);
        const __m128i down1 = _mm_or_si128(_mm_slli_si128(v1, 2), _mm_srli_si128(v0, 14));
        const __m128i down2 = _mm_or_si128(_mm_slli_si128(v2, 2), _mm_srli_si128(v1, 14));
        v0 = merge(0, up0, v0, down0);
        v1 = merge(1, up1, v1, down1);
        v2 = merge(2, up2, v2, down2);
    }

    __m128i merge(int k, __m128i up, __m128i v, __m128i down) const {
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(up, from2[k]), _mm_and_si128(v, keep[k])),
                            _mm_and_si128(down, from0[k]));
    }
};
#endif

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

#if defined(__SSE2__)
void swapRedBlue3(unsigned char *p, size_t pixels) {
    const Swap48 swap;
    constexpr size_t kRun = 16;  // pixels
    size_t i = 0;
    for (; pixels - i >= kRun; i += kRun) {
        unsigned char *q = p + 3 * i;
        __m128i v0 = load16(q), v1 = load16(q + 16), v2 = load16(q + 32);
        swap(v0, v1, v2);
        store16(q, v0);
        store16(q + 16, v1);
        store16(q + 32, v2);
    }
    swapBytes02(p + 3 * i, pixels - i, 3);
}
#else
void swapRedBlue3(unsigned char *p, size_t pixels) { swapBytes02(p, pixels, 3); }
#endif

// The same passes, gathering ink as they go: while a row is in registers
// its bytes' distances from the background pattern are folded into `acc`,
// so finding the glyphs' ink costs no second trip through memory.
void swapRedBlue3Gather(unsigned char *p, size_t pixels, const unsigned char *pattern, unsigned char *acc) {
    size_t i = 0;
#if defined(__SSE2__)
    const Swap48 swap;
    for (; pixels - i >= 16; i += 16) {
        unsigned char *q = p + 3 * i;
        unsigned char *a = acc + 3 * i;
        const unsigned char *b = pattern + 3 * i;
        __m128i v0 = load16(q), v1 = load16(q + 16), v2 = load16(q + 32);
        store16(a, _mm_max_epu8(load16(a), absDiff16(v0, load16(b))));
        store16(a + 16, _mm_max_epu8(load16(a + 16), absDiff16(v1, load16(b + 16))));
        store16(a + 32, _mm_max_epu8(load16(a + 32), absDiff16(v2, load16(b + 32))));
        swap(v0, v1, v2);
        store16(q, v0);
        store16(q + 16, v1);
        store16(q + 32, v2);
    }
#endif
    gatherBytes(p + 3 * i, 3 * (pixels - i), pattern + 3 * i, acc + 3 * i);
    swapBytes02(p + 3 * i, pixels - i, 3);
}

void swapRedBlue4Max(unsigned char *p, size_t pixels, unsigned char *acc) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; pixels - i >= 4; i += 4) {
        const __m128i v = load16(p + 4 * i);
        store16(acc + 4 * i, _mm_max_epu8(load16(acc + 4 * i), v));
        store16(p + 4 * i, swapLanes02(v));
    }
#endif
    for (size_t k = 4 * i; k < 4 * pixels; ++k)
        if (p[k] > acc[k]) acc[k] = p[k];
    swapBytes02(p + 4 * i, pixels - i, 4);
}

#if defined(__SSE2__) && defined(__x86_64__)
namespace {

// With SSSE3 (nearly every x86_64 there is, asked of the CPU once) one
// byte shuffle exchanges red and blue in four pixels.
bool haveSsse3() {
    static const bool have = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & bit_SSSE3) != 0;
    }();
    return have;
}

__attribute__((target("ssse3"))) void swap4Max2Ssse3(unsigned char *p, unsigned char *q, size_t pixels,
                                                     unsigned char *acc) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    for (size_t i = 0; i < pixels; i += 4) {
        const __m128i a = load16(p + 4 * i), b = load16(q + 4 * i);
        store16(acc + 4 * i, _mm_max_epu8(load16(acc + 4 * i), _mm_max_epu8(a, b)));
        store16(p + 4 * i, _mm_shuffle_epi8(a, order));
        store16(q + 4 * i, _mm_shuffle_epi8(b, order));
    }
}

}  // namespace
#endif

void swapRedBlue4Max2(unsigned char *p, unsigned char *q, size_t pixels, unsigned char *acc) {
#if defined(__SSE2__) && defined(__x86_64__)
    if (pixels % 4 == 0 && haveSsse3()) return swap4Max2Ssse3(p, q, pixels, acc);
#endif
    swapRedBlue4Max2Portable(p, q, pixels, acc);
}

void swapRedBlue4Max2Portable(unsigned char *p, unsigned char *q, size_t pixels, unsigned char *acc) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; pixels - i >= 4; i += 4) {
        const __m128i a = load16(p + 4 * i), b = load16(q + 4 * i);
        store16(acc + 4 * i, _mm_max_epu8(load16(acc + 4 * i), _mm_max_epu8(a, b)));
        store16(p + 4 * i, swapLanes02(a));
        store16(q + 4 * i, swapLanes02(b));
    }
#endif
    if (i < pixels) {
        swapRedBlue4Max(p + 4 * i, pixels - i, acc + 4 * i);
        swapRedBlue4Max(q + 4 * i, pixels - i, acc + 4 * i);
    }
}

void maxInto(const unsigned char *p, size_t n, unsigned char *acc) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; n - i >= 16; i += 16) store16(acc + i, _mm_max_epu8(load16(acc + i), load16(p + i)));
#endif
    for (; i < n; ++i)
        if (p[i] > acc[i]) acc[i] = p[i];
}

bool firstAndLastAbove(const unsigned char *p, int n, int bpp, int lane, unsigned char threshold, int &first,
                       int &last) {
    const int bytes = n * bpp;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a bit for each byte above the threshold, kept
    // for the lane's bytes only.
    if (bytes % 16 == 0 && (bpp == 1 || bpp == 4)) {
        const __m128i t = _mm_set1_epi8(static_cast<char>(threshold)), zero = _mm_setzero_si128();
        const unsigned laneBits = bpp == 1 ? 0xFFFFu : 0x1111u << lane;
        auto bits = [&](int chunk) {
            const __m128i above = _mm_subs_epu8(load16(p + 16 * chunk), t);
            return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(above, zero))) & laneBits;
        };
        const int chunks = bytes / 16;
        int a = 0;
        unsigned m = 0;
        while (a < chunks && (m = bits(a)) == 0) ++a;
        if (a == chunks) return false;
        first = (16 * a + __builtin_ctz(m)) / bpp;
        int b = chunks - 1;
        while ((m = bits(b)) == 0) --b;
        last = (16 * b + 31 - __builtin_clz(m)) / bpp;
        return true;
    }
#endif
    int a = 0, b = n - 1;
    while (a <= b && p[a * bpp + lane] <= threshold) ++a;
    if (a > b) return false;
    while (p[b * bpp + lane] <= threshold) --b;
    first = a;
    last = b;
    return true;
}

void gatherInk(const unsigned char *p, size_t n, const unsigned char *pattern, unsigned char *acc) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; n - i >= 16; i += 16) {
        store16(acc + i, _mm_max_epu8(load16(acc + i), absDiff16(load16(p + i), load16(pattern + i))));
    }
#endif
    gatherBytes(p + i, n - i, pattern + i, acc + i);
}

}  // namespace gridfont
