#include "load/glyph_ink.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "load/red_blue.h"

namespace gridfont {
namespace {

constexpr int kGlyphs = 256;
constexpr int kMaxSide = 512;
constexpr int kMaxRowBytes = kMaxSide * 4;

FontInk g_ink = {};  // no font: unknown cells
unsigned g_generation = 0;

// The colour most of the image has, in the byte order of `data`: the fullest
// bin of a histogram of the top four bits of each channel, over a regular
// sample of at most 16384 pixels, and the first sampled pixel in that bin.
// Sampling keeps this cheap; a font's background is most of its picture.
void findBackground(const unsigned char *data, int width, int height, int bpp, unsigned char out[4]) {
    int step = 1;
    while (static_cast<long>(width / step) * (height / step) > 16384) step *= 2;
    // Colour channels only: where this is asked for a 32-bit image its alpha
    // is the same everywhere.
    auto bin = [](const unsigned char *px) { return (px[0] >> 4) | ((px[1] >> 4) << 4) | ((px[2] >> 4) << 8); };
    uint16_t counts[4096] = {};
    int best = -1;
    uint16_t bestCount = 0;
    for (int y = 0; y < height; y += step) {
        const unsigned char *row = data + static_cast<size_t>(y) * static_cast<size_t>(width) * static_cast<size_t>(bpp);
        for (int x = 0; x < width; x += step) {
            const int b = bin(row + static_cast<size_t>(x) * static_cast<size_t>(bpp));
            if (++counts[b] > bestCount) {
                bestCount = counts[b];
                best = b;
            }
        }
    }
    for (int y = 0; y < height; y += step) {
        const unsigned char *row = data + static_cast<size_t>(y) * static_cast<size_t>(width) * static_cast<size_t>(bpp);
        for (int x = 0; x < width; x += step) {
            const unsigned char *px = row + static_cast<size_t>(x) * static_cast<size_t>(bpp);
            if (bin(px) == best) {
                std::memcpy(out, px, static_cast<size_t>(bpp));
                return;
            }
        }
    }
}

// One row's pattern: `pixel` (bpp bytes) repeated `width` times.
void repeatPixel(unsigned char *pattern, const unsigned char *pixel, int width, int bpp) {
    for (int x = 0; x < width; ++x) std::memcpy(pattern + x * bpp, pixel, static_cast<size_t>(bpp));
}

bool alphaIsEverywhere(const unsigned char *data, size_t pixels, unsigned char alpha) {
    for (size_t i = 0; i < pixels; ++i)
        if (data[4 * i + 3] != alpha) return false;
    return true;
}

// Folds the gathered band of stored rows into the cells it crosses, cell by
// cell, from both sides inwards. A pixel is ink when one of its bytes in
// [firstLane, lastLane] is above the threshold. With `clearLane` >= 0
// (coverage in that byte) it also gathers each cell's cover columns: from -1
// to the cell width, where the cell or the ring of texels left and right of
// it has any coverage at all in the band.
struct BandReducer {
    int width, bpp, rows, cols, cellWidth;
    bool topDown, rightToLeft;
    int firstLane, lastLane;
    int clearLane;
    FontInk *ink;

    int code(int band, int storedX0) const {
        const int gridRow = topDown ? band : rows - 1 - band;
        const int upright = rightToLeft ? width - cellWidth - storedX0 : storedX0;
        return gridRow * cols + upright / cellWidth;
    }

    // Stored columns [a, b] of the cell at x0, as the upright cell has them,
    // joined to `g`.
    void join(GlyphInk &g, int x0, int a, int b) const {
        const int left = rightToLeft ? x0 + cellWidth - 1 - b : a - x0;
        const int right = rightToLeft ? x0 + cellWidth - 1 - a : b - x0;
        if (left < g.left) g.left = static_cast<int16_t>(left);
        if (right > g.right) g.right = static_cast<int16_t>(right);
    }

    bool inked(const unsigned char *acc, int x) const {
        const unsigned char *px = acc + x * bpp;
        for (int lane = firstLane; lane <= lastLane; ++lane)
            if (px[lane] > kInkThreshold) return true;
        return false;
    }
    bool covered(const unsigned char *row, int x) const { return row[((x + width) % width) * bpp + clearLane] != 0; }

    void operator()(int band, const unsigned char *acc) const {
        for (int x0 = 0; x0 < width; x0 += cellWidth) {
            const int code0 = code(band, x0);
            int a = 0, b = 0;
            if (firstLane == lastLane) {
                if (firstAndLastAbove(acc + x0 * bpp, cellWidth, bpp, firstLane, kInkThreshold, a, b))
                    join(ink->glyph[code0], x0, x0 + a, x0 + b);
            } else {
                a = x0, b = x0 + cellWidth - 1;
                while (a <= b && !inked(acc, a)) ++a;
                if (a <= b) {
                    while (!inked(acc, b)) --b;
                    join(ink->glyph[code0], x0, a, b);
                }
            }
            if (clearLane >= 0) coverRow(code0, x0, acc);
        }
    }

    // The cover columns of the cell at stored column x0 in `row` (a band's
    // maxima or one row of texels), the ring included.
    void coverRow(int code0, int x0, const unsigned char *row) const {
        int a = 0, b = 0;
        const bool inside = firstAndLastAbove(row + x0 * bpp, cellWidth, bpp, clearLane, 0, a, b);
        const bool before = covered(row, x0 - 1), after = covered(row, x0 + cellWidth);
        if (!inside && !before && !after) return;
        const int first = before ? x0 - 1 : inside ? x0 + a : x0 + cellWidth;
        const int last = after ? x0 + cellWidth : inside ? x0 + b : x0 - 1;
        join(ink->cover[code0], x0, first, last);
    }
};

enum class Pass { kSwap4, kSwap3, kMax, kGatherOnly };

// Every stored row through `pass`, bands of cellHeight rows gathered into
// `acc` and reduced as each band completes.
void runPass(unsigned char *data, int width, int height, int bpp, int cellHeight, Pass pass,
             const unsigned char *pattern, const BandReducer &reduce) {
    unsigned char acc[kMaxRowBytes];
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bpp);
    for (int y = 0; y < height; ++y) {
        if (y % cellHeight == 0) std::memset(acc, 0, rowBytes);
        unsigned char *row = data + static_cast<size_t>(y) * rowBytes;
        if (pass == Pass::kSwap4 && y % cellHeight + 1 < cellHeight) {
            // Two rows of the band together.
            swapRedBlue4Max2(row, row + rowBytes, static_cast<size_t>(width), acc);
            ++y;
            if (y % cellHeight == cellHeight - 1) reduce(y / cellHeight, acc);
            continue;
        }
        switch (pass) {
            case Pass::kSwap4: swapRedBlue4Max(row, static_cast<size_t>(width), acc); break;
            case Pass::kSwap3: swapRedBlue3Gather(row, static_cast<size_t>(width), pattern, acc); break;
            case Pass::kMax: maxInto(row, rowBytes, acc); break;
            case Pass::kGatherOnly: gatherInk(row, rowBytes, pattern, acc); break;
        }
        if (y % cellHeight == cellHeight - 1) reduce(y / cellHeight, acc);
    }
}

bool acceptedGrid(int rows, int cols) {
    return rows > 0 && cols > 0 && rows <= kGlyphs && cols <= kGlyphs && rows * cols == kGlyphs;
}

}  // namespace

const FontInk &currentInk() { return g_ink; }
unsigned inkGeneration() { return g_generation; }

void setCurrentInk(const FontInk &ink) {
    g_ink = ink;
    ++g_generation;
}

namespace {

// Any coverage in texels [from, to] of an upright row (`to` may be one past
// the row's end and `from` one before its start: GL_REPEAT wraps them). The
// texels between go eight bytes at a time, the last eight read where they
// end (grey; RGBA keeps alpha in the top byte of each little-endian word).
bool anyCovered(const unsigned char *row, int width, int bpp, int from, int to) {
    auto at = [&](int x) { return row[static_cast<size_t>(x < 0 ? x + width : x - width) * static_cast<size_t>(bpp) + static_cast<size_t>(bpp - 1)] != 0; };
    if (from < 0 && at(from++)) return true;
    if (to >= width && at(to--)) return true;
    if (from > to) return false;
    const unsigned char *p = row + static_cast<size_t>(from) * static_cast<size_t>(bpp);
    const size_t n = static_cast<size_t>(to - from + 1) * static_cast<size_t>(bpp);
    if (n < 8) {
        for (size_t k = static_cast<size_t>(bpp - 1); k < n; k += static_cast<size_t>(bpp))
            if (p[k] != 0) return true;
        return false;
    }
    const uint64_t mask = bpp == 1 ? ~uint64_t{0} : 0xFF000000FF000000ull;
    uint64_t any = 0, w;
    for (size_t k = 0; k + 8 <= n; k += 8) {
        std::memcpy(&w, p + k, sizeof w);
        any |= w;
    }
    std::memcpy(&w, p + n - 8, sizeof w);
    return ((any | w) & mask) != 0;
}

}  // namespace

void finishInk(const unsigned char *data, int width, int height, int bpp, int cols, FontInk &ink) {
    for (FontInk::Cut &c : ink.cut) c = {0.0f, 1.0f, 0.0f, 1.0f};
    if (ink.cellWidth == 0 || ink.opaqueBackground) return;
    const int cw = ink.cellWidth, ch = ink.cellHeight;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bpp);
    auto row = [&](int y) { return data + static_cast<size_t>(y < 0 ? y + height : y >= height ? y - height : y) * rowBytes; };
    auto texel = [&](const unsigned char *r, int x) {
        return r[static_cast<size_t>((x + width) % width) * static_cast<size_t>(bpp) + static_cast<size_t>(bpp - 1)] != 0;
    };
    for (int code = 0; code < kGlyphs; ++code) {
        const int x0 = code % cols * cw, y0 = height - (code / cols + 1) * ch;  // the cell's bottom-left texel
        GlyphInk &columns = ink.cover[code];
        for (int y : {y0 - 1, y0 + ch}) {
            const unsigned char *r = row(y);
            if (!anyCovered(r, width, bpp, x0 - 1, x0 + cw)) continue;
            int a = -1, b = cw;
            while (!texel(r, x0 + a)) ++a;
            while (!texel(r, x0 + b)) --b;
            if (a < columns.left) columns.left = static_cast<int16_t>(a);
            if (b > columns.right) columns.right = static_cast<int16_t>(b);
        }
        ink.clear[code] = columns.empty();
        if (columns.empty()) continue;
        // The first and last row, the rings included, with coverage in the
        // cover's columns.
        auto covered = [&](int r) { return anyCovered(row(y0 + r), width, bpp, x0 + columns.left, x0 + columns.right); };
        int bottom = -1, top = ch;
        while (bottom < top && !covered(bottom)) ++bottom;
        while (top > bottom && !covered(top)) --top;
        ink.coverRows[code] = {static_cast<int16_t>(bottom), static_cast<int16_t>(top)};
        auto fraction = [](int n, int of) { return static_cast<float>(n < 0 ? 0 : n > of ? of : n) / static_cast<float>(of); };
        ink.cut[code] = {fraction(columns.left - 1, cw), fraction(columns.right + 2, cw), fraction(bottom - 1, ch),
                         fraction(top + 2, ch)};
    }
}

void convertAndFindInk(unsigned char *data, int width, int height, int bpp, bool topDown, bool rightToLeft,
                       int rows, int cols, FontInk &ink) {
    ink = FontInk{};
    for (GlyphInk &g : ink.glyph) g = GlyphInk{INT16_MAX, -1};
    for (GlyphInk &g : ink.cover) g = GlyphInk{INT16_MAX, -1};
    for (GlyphInk &g : ink.coverRows) g = GlyphInk{INT16_MAX, -1};
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!acceptedGrid(rows, cols) || width < cols || height < rows || width > kMaxSide || height > kMaxSide) {
        // No cells of a whole texel to look into: only the exchange.
        if (bpp == 4) swapRedBlue4(data, pixels);
        if (bpp == 3) swapRedBlue3(data, pixels);
        return;
    }
    ink.cellWidth = width / cols;
    ink.cellHeight = height / rows;

    unsigned char pattern[kMaxRowBytes] = {};
    BandReducer reduce{width, bpp, rows, cols, ink.cellWidth, topDown, rightToLeft, 0, bpp == 1 ? 0 : 2, -1, &ink};
    if (bpp == 1) {
        // Grey is coverage.
        reduce.clearLane = 0;
        runPass(data, width, height, 1, ink.cellHeight, Pass::kMax, pattern, reduce);
        return;
    }
    if (bpp == 3) {
        unsigned char background[4] = {};
        findBackground(data, width, height, 3, background);
        repeatPixel(pattern, background, width, 3);
        ink.opaqueBackground = true;
        runPass(data, width, height, 3, ink.cellHeight, Pass::kSwap3, pattern, reduce);
        return;
    }

    // 32 bits: alpha is coverage, gathered on the way through the exchange
    // (it does not move: the pixels' maxima are its maxima) ...
    BandReducer alpha = reduce;
    alpha.firstLane = alpha.lastLane = alpha.clearLane = 3;
    runPass(data, width, height, 4, ink.cellHeight, Pass::kSwap4, pattern, alpha);
    // ... unless it is the same everywhere: then it says nothing, and the
    // colours are read against the background instead.
    bool anyEmpty = false, anyInk = false;
    for (const GlyphInk &g : ink.glyph) (g.empty() ? anyEmpty : anyInk) = true;
    const bool maybeConstant = !anyEmpty || !anyInk;
    if (!maybeConstant || !alphaIsEverywhere(data, pixels, data[3])) return;
    for (GlyphInk &g : ink.glyph) g = GlyphInk{INT16_MAX, -1};
    for (GlyphInk &g : ink.cover) g = GlyphInk{INT16_MAX, -1};
    for (bool &c : ink.clear) c = false;
    unsigned char background[4] = {};
    findBackground(data, width, height, 4, background);
    repeatPixel(pattern, background, width, 4);
    ink.opaqueBackground = true;
    runPass(data, width, height, 4, ink.cellHeight, Pass::kGatherOnly, pattern, reduce);
}

}  // namespace gridfont
