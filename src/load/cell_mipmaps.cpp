#include "load/cell_mipmaps.h"

#include <cassert>
#include <cstdint>
#include <cstring>

namespace gridfont {
namespace {

constexpr int kMaxSide = 512;

bool powerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

int log2Of(int powerOf2) {
    int k = 0;
    while ((1 << k) < powerOf2) ++k;
    return k;
}

int levelSide(int side, int level) {
    const int s = side >> level;
    return s > 0 ? s : 1;
}

// Why a whole-image 2 x 2 reduction is a reduction cell by cell: a texel of
// level k averages the level-0 block [x * 2^k, (x + 1) * 2^k) by the same in
// y. Cells are cellW x cellH texels and start at multiples of their size;
// with both powers of two and 2^k <= cellW, 2^k divides cellW, so no block
// straddles a cell boundary. That holds while 2^k <= min(cellW, cellH),
// i.e. up to cellLevels; the levels after it are made of blocks larger than
// a cell and mix cells by construction.
[[maybe_unused]] bool blocksStayInCells(int level, int cellW, int cellH) {
    return (cellW % (1 << level)) == 0 && (cellH % (1 << level)) == 0;
}

// One texel of a level from the up to four texels below it. A level of one
// texel's width or height takes a 2 x 1 or 1 x 2 box; the kernels then read
// that texel twice, which leaves every average (and its rounding) as the
// plain one of the two.
inline unsigned average4(unsigned a, unsigned b, unsigned c, unsigned d) { return (a + b + c + d + 2u) >> 2; }

// A level is written into a buffer apart from the one it is read from (the
// caller's buffers are checked not to overlap): restrict lets the compiler
// keep texels in registers across the stores. Grey rows are reduced in
// blocks of a fixed count: a loop of known length over restrict pointers is
// one that GCC's cheapest vectoriser model (the one -O2 uses) takes; widths
// are powers of two, so only rows narrower than a block go through the
// plain loop after it.
constexpr int kBlock = 16;

void reduceRowGrey(const unsigned char *__restrict lo, const unsigned char *__restrict hi,
                   unsigned char *__restrict out, int outWidth, int step) {
    int x = 0;
    if (step == 2) {
        for (; x + kBlock <= outWidth; x += kBlock) {
            const unsigned char *p = lo + 2 * x, *q = hi + 2 * x;
            unsigned char *o = out + x;
            for (int k = 0; k < kBlock; ++k) {
                o[k] = static_cast<unsigned char>(average4(p[2 * k], p[2 * k + 1], q[2 * k], q[2 * k + 1]));
            }
        }
    }
    const int next = step - 1;
    for (; x < outWidth; ++x) {
        const unsigned char *p = lo + x * step, *q = hi + x * step;
        out[x] = static_cast<unsigned char>(average4(p[0], p[next], q[0], q[next]));
    }
}

void reduceRowRgb(const unsigned char *__restrict lo, const unsigned char *__restrict hi,
                  unsigned char *__restrict out, int outWidth, int step) {
    const int next = (step - 1) * 3;
    for (int x = 0; x < outWidth; ++x) {
        const unsigned char *p = lo + x * step * 3, *q = hi + x * step * 3;
        for (int c = 0; c < 3; ++c) {
            out[x * 3 + c] = static_cast<unsigned char>(average4(p[c], p[next + c], q[c], q[next + c]));
        }
    }
}

// Division by an alpha sum s (1 to 4 * 255) as a multiplication: for every
// numerator n below 2^18 (a weighted colour sum plus s / 2 is at most
// 4 * 255 * 255 + 510), (n * ceil(2^28 / s)) >> 28 is n / s exactly, since
// ceil(2^28 / s) * s - 2^28 < s <= 2^28 / 2^18 (checked for every pair).
struct Reciprocals {
    std::uint32_t of[4 * 255 + 1];
};
constexpr Reciprocals makeReciprocals() {
    Reciprocals r{};
    for (std::uint32_t s = 1; s <= 4 * 255; ++s) r.of[s] = ((std::uint32_t{1} << 28) + s - 1) / s;
    return r;
}
constexpr Reciprocals kReciprocals = makeReciprocals();

inline unsigned divideBySum(unsigned n, unsigned sum) {
    return static_cast<unsigned>((static_cast<std::uint64_t>(n) * kReciprocals.of[sum]) >> 28);
}

inline std::uint32_t load4(const unsigned char *p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The rounded averages of four texels' four bytes at once, two bytes to a
// 32-bit word with 16 bits each for their sums (at most 4 * 255 + 2). Each
// byte stays at its place, whatever the byte order.
inline std::uint32_t average4Packed(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    constexpr std::uint32_t kLanes = 0x00FF00FFu, kHalf = 0x00020002u;
    const std::uint32_t even = (((a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kHalf) >> 2) & kLanes;
    const std::uint32_t odd = ((((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) +
                                ((d >> 8) & kLanes) + kHalf) >> 2) & kLanes;
    return even | (odd << 8);
}

// The colour of an RGBA texel, weighted by the alphas of the four below it,
// over what `o` holds (their plain average) where that differs: only where
// neither the four alphas nor the four colours are all equal. Rounds half up
// as the plain average does (for odd sums no quotient lies exactly on a
// half).
inline void weighColour(const unsigned char *t0, const unsigned char *t1, const unsigned char *t2,
                        const unsigned char *t3, unsigned char *o) {
    const unsigned a0 = t0[3], a1 = t1[3], a2 = t2[3], a3 = t3[3];
    if (a0 == a1 && a1 == a2 && a2 == a3) return;
    bool sameColour = true;
    for (int c = 0; c < 3; ++c) sameColour = sameColour && t0[c] == t1[c] && t0[c] == t2[c] && t0[c] == t3[c];
    if (sameColour) return;
    const unsigned sum = a0 + a1 + a2 + a3;
    for (int c = 0; c < 3; ++c) {
        const unsigned weighted = t0[c] * a0 + t1[c] * a1 + t2[c] * a2 + t3[c] * a3;
        o[c] = static_cast<unsigned char>(divideBySum(weighted + sum / 2u, sum));
    }
}

// RGBA: alpha plainly, colour weighted by alpha. The plain average of all
// four components comes first; it is the weighted colour too wherever the
// four alphas are equal ((sum c * a + 2a) / 4a) or the four colours are (any
// average of equal values), which in a font is nearly everywhere: inside the
// ink, in the clear space around it, and all over a font of one colour with
// its coverage in alpha. A block of texels goes through weighColour only if
// one of them needs it (edges of ink whose colour differs from the clear
// texels'). Four clear texels keep the plain average.
void reduceRowRgba(const unsigned char *__restrict lo, const unsigned char *__restrict hi,
                   unsigned char *__restrict out, int outWidth, int step) {
    // The alpha byte of a texel loaded as a word, in either byte order.
    constexpr unsigned char kAlphaBytes[4] = {0, 0, 0, 0xFF};
    const std::uint32_t alphaBits = load4(kAlphaBytes);
    const int next = (step - 1) * 4;
    int x = 0;
    if (step == 2) {
        for (; x + kBlock <= outWidth; x += kBlock) {
            const unsigned char *p = lo + 8 * x, *q = hi + 8 * x;
            unsigned char *o = out + 4 * x;
            std::uint32_t mixed = 0;
            for (int k = 0; k < kBlock; ++k) {
                const std::uint32_t a = load4(p + 8 * k), b = load4(p + 8 * k + 4), c = load4(q + 8 * k),
                                    d = load4(q + 8 * k + 4);
                const std::uint32_t v = average4Packed(a, b, c, d);
                std::memcpy(o + 4 * k, &v, 4);
                const std::uint32_t differ = (a ^ b) | (a ^ c) | (a ^ d);
                mixed |= (differ & alphaBits) != 0 && (differ & ~alphaBits) != 0 ? 1u : 0u;
            }
            if (mixed == 0) continue;
            for (int k = 0; k < kBlock; ++k) {
                weighColour(p + 8 * k, p + 8 * k + 4, q + 8 * k, q + 8 * k + 4, o + 4 * k);
            }
        }
    }
    for (; x < outWidth; ++x) {
        const unsigned char *p = lo + x * step * 4, *q = hi + x * step * 4;
        const std::uint32_t v = average4Packed(load4(p), load4(p + next), load4(q), load4(q + next));
        std::memcpy(out + x * 4, &v, 4);
        weighColour(p, p + next, q, q + next, out + x * 4);
    }
}

void reduceLevel(const unsigned char *in, int inW, int inH, int bpp, unsigned char *out, int outW, int outH) {
    const int stepX = inW > 1 ? 2 : 1;
    const int stepY = inH > 1 ? 2 : 1;
    const std::size_t inRow = static_cast<std::size_t>(inW) * static_cast<std::size_t>(bpp);
    const std::size_t outRow = static_cast<std::size_t>(outW) * static_cast<std::size_t>(bpp);
    for (int y = 0; y < outH; ++y) {
        const unsigned char *lo = in + static_cast<std::size_t>(y * stepY) * inRow;
        const unsigned char *hi = lo + static_cast<std::size_t>(stepY - 1) * inRow;
        unsigned char *o = out + static_cast<std::size_t>(y) * outRow;
        switch (bpp) {
            case 1: reduceRowGrey(lo, hi, o, outW, stepX); break;
            case 3: reduceRowRgb(lo, hi, o, outW, stepX); break;
            default: reduceRowRgba(lo, hi, o, outW, stepX); break;
        }
    }
}

bool validGeometry(const MipGeometry &g) {
    if (!powerOfTwo(g.width) || !powerOfTwo(g.height) || g.width > kMaxSide || g.height > kMaxSide) return false;
    if (g.bpp != 1 && g.bpp != 3 && g.bpp != 4) return false;
    // A divisor of a power of two is one: the cells are powers of two too.
    return g.rows > 0 && g.cols > 0 && g.cols <= g.width && g.rows <= g.height && g.width % g.cols == 0 &&
           g.height % g.rows == 0;
}

std::size_t imageBytes(const MipGeometry &g) {
    return static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height) * static_cast<std::size_t>(g.bpp);
}

bool overlaps(const unsigned char *a, std::size_t aBytes, const unsigned char *b, std::size_t bBytes) {
    const std::uintptr_t a0 = reinterpret_cast<std::uintptr_t>(a);
    const std::uintptr_t b0 = reinterpret_cast<std::uintptr_t>(b);
    return a0 < b0 + bBytes && b0 < a0 + aBytes;
}

}  // namespace

MipStatus planCellMipmaps(const MipGeometry &g, MipChain chain, MipPlan &plan) {
    plan = MipPlan{};
    if (!validGeometry(g)) return MipStatus::kBadGeometry;
    const int cellW = g.width / g.cols;
    const int cellH = g.height / g.rows;
    const int cellLevels = log2Of(cellW < cellH ? cellW : cellH);
    const int completeLevels = log2Of(g.width > g.height ? g.width : g.height);
    const int levels = chain == MipChain::kCells ? cellLevels : completeLevels;
    std::size_t offset = 0;
    for (int i = 0; i < levels; ++i) {
        MipLevel &l = plan.level[i];
        l.width = levelSide(g.width, i + 1);
        l.height = levelSide(g.height, i + 1);
        l.offset = offset;
        l.bytes = static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height) *
                  static_cast<std::size_t>(g.bpp);
        offset += l.bytes;
    }
    plan.levels = levels;
    plan.cellLevels = cellLevels;
    plan.totalBytes = offset;
    return MipStatus::kOk;
}

std::size_t cellMipmapBytes(const MipGeometry &g, MipChain chain) {
    MipPlan plan;
    return planCellMipmaps(g, chain, plan) == MipStatus::kOk ? plan.totalBytes : 0;
}

MipStatus buildCellMipmaps(const MipGeometry &g, const unsigned char *level0, MipChain chain, unsigned char *out,
                           std::size_t outBytes) {
    MipPlan plan;
    const MipStatus planned = planCellMipmaps(g, chain, plan);
    if (planned != MipStatus::kOk) return planned;
    if (plan.levels == 0) return MipStatus::kOk;
    if (level0 == nullptr || out == nullptr) return MipStatus::kNoPixels;
    if (outBytes < plan.totalBytes) return MipStatus::kBufferTooSmall;
    if (overlaps(level0, imageBytes(g), out, plan.totalBytes)) return MipStatus::kOverlap;

    [[maybe_unused]] const int cellW = g.width / g.cols;
    [[maybe_unused]] const int cellH = g.height / g.rows;
    const unsigned char *in = level0;
    int inW = g.width, inH = g.height;
    for (int i = 0; i < plan.levels; ++i) {
        const MipLevel &l = plan.level[i];
        assert(i + 1 > plan.cellLevels || blocksStayInCells(i + 1, cellW, cellH));
        reduceLevel(in, inW, inH, g.bpp, out + l.offset, l.width, l.height);
        in = out + l.offset;
        inW = l.width;
        inH = l.height;
    }
    return MipStatus::kOk;
}

}  // namespace gridfont
