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

// Folds the gathered band of stored rows into the cells it crosses. A pixel
// is ink when one of its bytes in [firstLane, lastLane] is above the
// threshold. With `clearLane` >= 0 (coverage in that byte) it also gathers
// each cell's cover: the columns, from -1 to the cell width, where the cell
// or the ring of texels around it has any coverage.
struct BandReducer {
    int width, bpp, rows, cols, cellWidth;
    bool topDown, rightToLeft;
    int firstLane, lastLane;
    int clearLane;
    FontInk *ink;

    int code(int band, int storedX) const {
        const int gridRow = topDown ? band : rows - 1 - band;
        const int upright = rightToLeft ? width - 1 - storedX : storedX;
        return gridRow * cols + upright / cellWidth;
    }

    void operator()(int band, const unsigned char *acc) const {
        for (int x = 0; x < width; ++x) {
            const unsigned char *px = acc + x * bpp;
            bool inked = false;
            for (int lane = firstLane; lane <= lastLane; ++lane) inked = inked || px[lane] > kInkThreshold;
            if (!inked) continue;
            const int upright = rightToLeft ? width - 1 - x : x;
            GlyphInk &g = ink->glyph[code(band, x)];
            const auto column = static_cast<int16_t>(upright % cellWidth);
            if (column < g.left) g.left = column;
            if (column > g.right) g.right = column;
        }
        if (clearLane < 0) return;
        for (int x0 = 0; x0 < width; x0 += cellWidth) coverRow(band, x0, acc);
    }

    // Columns of the cell at stored column x0, and of its ring, with coverage
    // in `row` (a band's maxima or one row of texels).
    void coverRow(int band, int x0, const unsigned char *row) const {
        GlyphInk &g = ink->cover[code(band, x0)];
        for (int x = x0 - 1; x <= x0 + cellWidth; ++x) {
            if (row[((x + width) % width) * bpp + clearLane] == 0) continue;
            const auto column = static_cast<int16_t>(rightToLeft ? x0 + cellWidth - 1 - x : x - x0);
            if (column < g.left) g.left = column;
            if (column > g.right) g.right = column;
        }
    }
};

// The rows just above and below each cell, as GL_REPEAT wraps them, join its
// coverage; a cell with none is clear.
void finishCover(const unsigned char *data, int width, int height, const BandReducer &r, int cellHeight) {
    for (int band = 0; band < r.rows; ++band) {
        for (int y : {band * cellHeight - 1, (band + 1) * cellHeight}) {
            const unsigned char *row = data + static_cast<size_t>((y + height) % height) * static_cast<size_t>(width) * static_cast<size_t>(r.bpp);
            for (int x0 = 0; x0 < width; x0 += r.cellWidth) r.coverRow(band, x0, row);
        }
    }
    for (int c = 0; c < kGlyphs; ++c) r.ink->clear[c] = r.ink->cover[c].empty();
}

enum class Pass { kSwap4, kSwap3, kGatherOnly };

// Every stored row through `pass`, bands of cellHeight rows gathered into
// `acc` and reduced as each band completes.
void runPass(unsigned char *data, int width, int height, int bpp, int cellHeight, Pass pass,
             const unsigned char *pattern, const BandReducer &reduce) {
    unsigned char acc[kMaxRowBytes];
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bpp);
    for (int y = 0; y < height; ++y) {
        if (y % cellHeight == 0) std::memset(acc, 0, rowBytes);
        unsigned char *row = data + static_cast<size_t>(y) * rowBytes;
        switch (pass) {
            case Pass::kSwap4: swapRedBlue4Gather(row, static_cast<size_t>(width), pattern, acc); break;
            case Pass::kSwap3: swapRedBlue3Gather(row, static_cast<size_t>(width), pattern, acc); break;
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

void convertAndFindInk(unsigned char *data, int width, int height, int bpp, bool topDown, bool rightToLeft,
                       int rows, int cols, FontInk &ink) {
    ink = FontInk{};
    for (GlyphInk &g : ink.glyph) g = GlyphInk{INT16_MAX, -1};
    for (GlyphInk &g : ink.cover) g = GlyphInk{INT16_MAX, -1};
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
        runPass(data, width, height, 1, ink.cellHeight, Pass::kGatherOnly, pattern, reduce);
        finishCover(data, width, height, reduce, ink.cellHeight);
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
    // (it does not move) ...
    BandReducer alpha = reduce;
    alpha.firstLane = alpha.lastLane = alpha.clearLane = 3;
    runPass(data, width, height, 4, ink.cellHeight, Pass::kSwap4, pattern, alpha);
    // ... unless it is the same everywhere: then it says nothing, and the
    // colours are read against the background instead.
    bool anyEmpty = false, anyInk = false;
    for (const GlyphInk &g : ink.glyph) (g.empty() ? anyEmpty : anyInk) = true;
    const bool maybeConstant = !anyEmpty || !anyInk;
    if (!maybeConstant || !alphaIsEverywhere(data, pixels, data[3])) {
        finishCover(data, width, height, alpha, ink.cellHeight);
        return;
    }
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
