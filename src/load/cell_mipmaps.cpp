#include "load/cell_mipmaps.h"

#include <cassert>
#include <cstdint>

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

template <int Bpp>
void reduceRowPlain(const unsigned char *lo, const unsigned char *hi, unsigned char *out, int outWidth,
                    int step) {
    // step is 2 (two texels across) or 1 (one column: outWidth is 1).
    const int next = (step - 1) * Bpp;
    for (int x = 0; x < outWidth; ++x) {
        const unsigned char *p = lo + x * step * Bpp;
        const unsigned char *q = hi + x * step * Bpp;
        for (int c = 0; c < Bpp; ++c) {
            out[x * Bpp + c] = static_cast<unsigned char>(average4(p[c], p[next + c], q[c], q[next + c]));
        }
    }
}

// RGBA: alpha plainly, colour weighted by alpha. Four equal alphas give
// the plain colour average exactly ((sum c * a + 2a) / 4a), and that is the
// usual case in a font (inside the ink, and the clear space around it), so
// only texels at the ink's edges pay for the divisions.
void reduceRowRgba(const unsigned char *lo, const unsigned char *hi, unsigned char *out, int outWidth, int step) {
    const int next = (step - 1) * 4;
    for (int x = 0; x < outWidth; ++x) {
        const unsigned char *t[4] = {lo + x * step * 4, lo + x * step * 4 + next, hi + x * step * 4,
                                     hi + x * step * 4 + next};
        const unsigned a0 = t[0][3], a1 = t[1][3], a2 = t[2][3], a3 = t[3][3];
        unsigned char *o = out + x * 4;
        o[3] = static_cast<unsigned char>(average4(a0, a1, a2, a3));
        if (a0 == a1 && a1 == a2 && a2 == a3) {
            for (int c = 0; c < 3; ++c) {
                o[c] = static_cast<unsigned char>(average4(t[0][c], t[1][c], t[2][c], t[3][c]));
            }
            continue;
        }
        // At most 4 * 255 * 255: no overflow. Rounds half up as the plain
        // average does (for odd sums no quotient lies exactly on a half).
        const unsigned sum = a0 + a1 + a2 + a3;
        for (int c = 0; c < 3; ++c) {
            const unsigned weighted = t[0][c] * a0 + t[1][c] * a1 + t[2][c] * a2 + t[3][c] * a3;
            o[c] = static_cast<unsigned char>((weighted + sum / 2u) / sum);
        }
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
            case 1: reduceRowPlain<1>(lo, hi, o, outW, stepX); break;
            case 3: reduceRowPlain<3>(lo, hi, o, outW, stepX); break;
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
