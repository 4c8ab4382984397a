#include "load/ink_scan.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "load/glyph_map.h"
#include "load/pixels.h"

namespace gridfont {
namespace {

constexpr int kMaxSide = 512;
constexpr int kMaxRowBytes = kMaxSide * 4;
// Sixteen bytes at a time as one of GCC's generic vectors (SSE2 on x86_64,
// plain bytes on the 32-bit build), copied in and out with memcpy.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

inline Bytes16 load16(const unsigned char *p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline unsigned char absDiff(unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(a > b ? a - b : b - a);
}

// acc[i] = max(acc[i], p[i]) over n bytes.
void maxInto(unsigned char *acc, const unsigned char *p, size_t n) {
    size_t i = 0;
    for (; n - i >= 16; i += 16) {
        const Bytes16 a = load16(acc + i), b = load16(p + i);
        const Bytes16 m = a > b ? a : b;
        std::memcpy(acc + i, &m, sizeof m);
    }
    for (; i < n; ++i) acc[i] = p[i] > acc[i] ? p[i] : acc[i];
}

// maxInto and the exchange of red and blue in one pass over a row of
// 4-byte pixels: each sixteen bytes are loaded once, their maxima kept as
// they are (the alpha lane does not move), and stored back exchanged.
void maxIntoAndSwap4(unsigned char *acc, unsigned char *p, size_t pixels) {
    const size_t n = 4 * pixels;
    size_t i = 0;
    for (; kLittleEndian && n - i >= 16; i += 16) {
        const Bytes16 a = load16(acc + i), b = load16(p + i);
        const Bytes16 m = a > b ? a : b;
        std::memcpy(acc + i, &m, sizeof m);
        Words4 w;
        std::memcpy(&w, &b, sizeof w);
        w = swappedRedBlue(w);
        std::memcpy(p + i, &w, sizeof w);
    }
    maxInto(acc + i, p + i, n - i);
    swapRedBlue(p + i, (n - i) / 4, 4);
}

// acc[i] = max(acc[i], |p[i] - pattern[i]|) over n bytes.
void distanceInto(unsigned char *acc, const unsigned char *p, const unsigned char *pattern, size_t n) {
    size_t i = 0;
    for (; n - i >= 16; i += 16) {
        const Bytes16 a = load16(acc + i), b = load16(p + i), c = load16(pattern + i);
        const Bytes16 d = b > c ? b - c : c - b;
        const Bytes16 m = a > d ? a : d;
        std::memcpy(acc + i, &m, sizeof m);
    }
    for (; i < n; ++i) {
        const unsigned char d = absDiff(p[i], pattern[i]);
        acc[i] = d > acc[i] ? d : acc[i];
    }
}

bool alphaIsEverywhere(const unsigned char *data, size_t pixels) {
    const unsigned char alpha = data[3];
    for (size_t i = 0; i < pixels; ++i)
        if (data[4 * i + 3] != alpha) return false;
    return true;
}

// The colour most of the image has: the fullest bin of a histogram of the
// top four bits of each colour channel, over a regular sample of at most
// 16384 pixels, and the first sampled pixel in that bin. Sampling keeps this
// cheap; a font's background is most of its picture.
void findBackground(const unsigned char *data, int width, int height, int bpp, unsigned char out[4]) {
    int step = 1;
    while (static_cast<long>(width / step) * (height / step) > 16384) step *= 2;
    auto bin = [](const unsigned char *px) { return (px[0] >> 4) | ((px[1] >> 4) << 4) | ((px[2] >> 4) << 8); };
    auto at = [&](int x, int y) {
        return data + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                          static_cast<size_t>(bpp);
    };
    uint16_t counts[4096] = {};
    int best = -1;
    uint16_t bestCount = 0;
    for (int y = 0; y < height; y += step) {
        for (int x = 0; x < width; x += step) {
            const int b = bin(at(x, y));
            if (++counts[b] > bestCount) {
                bestCount = counts[b];
                best = b;
            }
        }
    }
    for (int y = 0; y < height; y += step) {
        for (int x = 0; x < width; x += step) {
            if (bin(at(x, y)) == best) {
                std::memcpy(out, at(x, y), static_cast<size_t>(bpp));
                return;
            }
        }
    }
}

// The image's cells, rows and columns as GL_REPEAT wraps them.
struct Cells {
    unsigned char *data;
    int width, height, bpp, rows, cols, cw, ch;
    bool redFirst;  // exchange red and blue in each row once the band has read it
    int inkThreshold = kInkThreshold;  // coverage above this is ink

    size_t rowBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(bpp); }
    unsigned char *row(int y) const {
        y = y < 0 ? y + height : y >= height ? y - height : y;
        return data + static_cast<size_t>(y) * rowBytes();
    }
    void convert(int y) const {
        if (redFirst) swapRedBlue(row(y), static_cast<size_t>(width), bpp);
    }
    int wrapX(int x) const { return x < 0 ? x + width : x >= width ? x - width : x; }
    // The bottom row of code c's cell in the upright image, its left column.
    int bottom(int c) const { return height - (c / cols + 1) * ch; }
    int left(int c) const { return c % cols * cw; }
};

// The columns x0 + [from, to] of a row (of texels or of a band's maxima)
// whose byte `lane` is above `threshold`, joined to `span` relative to x0.
// `from` may be -1 and `to` the cell's width: the texels beside the cell,
// wrapped as GL_REPEAT wraps them.
void joinAbove(const Cells &g, const unsigned char *row, int lane, int threshold, int x0, int from, int to,
               Span &span) {
    const size_t bpp = static_cast<size_t>(g.bpp);
    const unsigned char *p = row + static_cast<size_t>(lane);
    auto above = [&](int k) {
        const int x = k < 0 || k >= g.cw ? g.wrapX(x0 + k) : x0 + k;
        return p[static_cast<size_t>(x) * bpp] > threshold;
    };
    int a = from, b = to;
    while (a <= b && !above(a)) ++a;
    if (a > b) return;
    while (!above(b)) --b;
    span.join(a, b);
}

// Whether any of `count` texels from `p` (`bpp` bytes each, p at the first
// texel's byte `lane`) is not 0. Grey and RGBA are read eight bytes at a
// time: a texel boundary starts every word, so the coverage bytes sit at the
// same places in each and one OR of the words keeps them apart.
bool anyNonZero(const unsigned char *p, size_t count, size_t bpp, size_t lane) {
    const unsigned char *start = p - lane;
    const size_t n = count * bpp;
    size_t k = 0;
    if (bpp == 1 || bpp == 4) {
        uint64_t any = 0;
        for (; n - k >= 8; k += 8) {
            uint64_t w;
            std::memcpy(&w, start + k, sizeof w);
            any |= w;
        }
        if (bpp == 1 && any != 0) return true;
        if (bpp == 4) {
            unsigned char bytes[8];
            std::memcpy(bytes, &any, sizeof bytes);
            if ((bytes[lane] | bytes[lane + 4]) != 0) return true;
        }
    }
    for (k += lane; k < n; k += bpp)
        if (start[k] != 0) return true;
    return false;
}

// Whether columns x0 + [from, to] of a row (from >= -1, to <= the cell's
// width: the texels beside the cell wrap) have any coverage in byte `lane`.
bool anyCovered(const Cells &g, const unsigned char *row, int lane, int x0, int from, int to) {
    const size_t bpp = static_cast<size_t>(g.bpp);
    const unsigned char *p = row + static_cast<size_t>(lane);
    if (from < 0 && p[static_cast<size_t>(g.wrapX(x0 - 1)) * bpp] != 0) return true;
    if (to >= g.cw && p[static_cast<size_t>(g.wrapX(x0 + g.cw)) * bpp] != 0) return true;
    const int a = from < 0 ? 0 : from, b = to >= g.cw ? g.cw - 1 : to;
    return a <= b && anyNonZero(p + static_cast<size_t>(x0 + a) * bpp, static_cast<size_t>(b - a + 1), bpp,
                                static_cast<size_t>(lane));
}

// The baseline the image shows, in 1/64 texel above the cell's bottom edge
// (0 when no capital or digit has ink). First the row most of the capitals
// and digits stand on: each one's lowest row with a texel whose `weight`
// (coverage, or distance from the background) is ink; on a tie the higher
// row, since what leaves the line goes below it (descenders, the overshoot
// of round glyphs). Then where in that row the line lies: a glyph that
// stands on a straight edge covers the part of the row above the line, so
// its ink there (and in the faint row under it) over its ink in the row
// above is that part; the median over the glyphs on the row. Only those 36
// cells are read, and only near their bottom.
template <class Weight>
int32_t findBaseline(const Cells &g, const FontInk &ink, Weight weight) {
    constexpr int kUnit = 64;
    const char *const kCodes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kCount = 36;
    // A glyph's texels in row r of its cell, within its ink's columns.
    auto texels = [&](int c, int r, auto &&each) {
        const unsigned char *row = g.row(g.bottom(c) + r);
        for (int x = g.left(c) + ink.ink[c].first; x <= g.left(c) + ink.ink[c].last; ++x)
            if (!each(weight(row + static_cast<size_t>(x) * static_cast<size_t>(g.bpp)))) return;
    };
    auto rowInk = [&](int c, int r) {
        int sum = 0;
        if (r >= 0 && r < g.ch) texels(c, r, [&sum](int w) {
            sum += w;
            return true;
        });
        return sum;
    };
    auto lowestInked = [&](int c) {
        for (int r = 0; r < g.ch; ++r) {
            bool inked = false;
            texels(c, r, [&inked, &g](int w) { return !(inked = w > g.inkThreshold); });
            if (inked) return r;
        }
        return -1;
    };
    int bottom[kCount];
    int counts[kMaxSide] = {};
    for (int i = 0; i < kCount; ++i) {
        const int c = static_cast<unsigned char>(kCodes[i]);
        bottom[i] = ink.ink[c].empty() ? -1 : lowestInked(c);
        if (bottom[i] >= 0) ++counts[bottom[i]];
    }
    int line = -1;
    for (int r = 0; r < g.ch; ++r)
        if (counts[r] > 0 && (line < 0 || counts[r] >= counts[line])) line = r;
    if (line < 0) return 0;
    int32_t heights[kCount];
    int n = 0;
    for (int i = 0; i < kCount; ++i) {
        if (bottom[i] != line) continue;
        const int c = static_cast<unsigned char>(kCodes[i]);
        const int above = rowInk(c, line + 1);
        int covered = kUnit;  // in 1/64 of the row: all of it, unless the row above tells
        if (above > 0) {
            const int64_t part = (int64_t{rowInk(c, line) + rowInk(c, line - 1)} * kUnit + above / 2) / above;
            covered = static_cast<int>(part < 0 ? 0 : part > 2 * kUnit ? 2 * kUnit : part);
        }
        heights[n++] = (line + 1) * kUnit - covered;
    }
    // The median (the lower of the middle two).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && heights[j] < heights[j - 1]; --j) std::swap(heights[j], heights[j - 1]);
    return heights[(n - 1) / 2];
}

// The rows of the part `part` of `parts` of a cell, counted from its top.
int partTop(int part, int parts, int ch) { return part * ch / parts; }

// Each inked cell's profile, from the maxima of each part of the band's
// rows: the first and last column above the ink threshold, looked for
// within the cell's ink only.
void profileBand(const Cells &g, int band, int lane, const unsigned char (*parts)[kMaxRowBytes], int count,
                 const FontInk &ink, FontProfiles &out) {
    for (int col = 0; col < g.cols; ++col) {
        const int c = band * g.cols + col;
        const Span all = ink.ink[c];
        for (int part = 0; part < count; ++part) {
            Span s = Span::none();
            if (!all.empty()) joinAbove(g, parts[part], lane, g.inkThreshold, g.left(c), all.first, all.last, s);
            out.left[c][part] = s.first;
            out.right[c][part] = s.last;
        }
    }
}

// Coverage fonts (grey, or alpha that varies): the ink, and what a quad of
// each cell can change; with `profiles` the ink band by band too.
void scanCoverage(const Cells &g, int lane, FontInk &ink, FontProfiles *profiles) {
    unsigned char acc[kMaxRowBytes];
    unsigned char parts[kBands][kMaxRowBytes];
    const int count = profiles != nullptr ? profiles->bands : 1;
    Span cover[kGlyphs];
    for (Span &s : cover) s = Span::none();
    for (int band = 0; band < g.rows; ++band) {
        const int y0 = g.height - (band + 1) * g.ch;
        // Alpha, the coverage lane of 32-bit texels, stays where it is when
        // red and blue change places: rows read later see the same coverage.
        std::memset(acc, 0, g.rowBytes());
        for (int part = 0; part < count; ++part) {
            unsigned char *into = profiles == nullptr ? acc : parts[part];
            if (into != acc) std::memset(into, 0, g.rowBytes());
            for (int t = partTop(part, count, g.ch); t < partTop(part + 1, count, g.ch); ++t) {
                const int y = y0 + g.ch - 1 - t;
                if (g.redFirst) {
                    maxIntoAndSwap4(into, g.row(y), static_cast<size_t>(g.width));
                } else {
                    maxInto(into, g.row(y), g.rowBytes());
                }
            }
            if (into != acc) maxInto(acc, into, g.rowBytes());
        }
        for (int col = 0; col < g.cols; ++col) {
            const int c = band * g.cols + col, x0 = g.left(c);
            // Any coverage at all, the ring left and right included; the ink
            // lies within it.
            if (anyCovered(g, acc, lane, x0, -1, g.cw)) {
                joinAbove(g, acc, lane, 0, x0, -1, g.cw, cover[c]);
                joinAbove(g, acc, lane, g.inkThreshold, x0, 0, g.cw - 1, ink.ink[c]);
            }
            for (int y : {y0 - 1, y0 + g.ch})
                if (anyCovered(g, g.row(y), lane, x0, -1, g.cw)) joinAbove(g, g.row(y), lane, 0, x0, -1, g.cw, cover[c]);
        }
        if (profiles != nullptr) profileBand(g, band, lane, parts, count, ink, *profiles);
    }
    for (int c = 0; c < kGlyphs; ++c) {
        const Span columns = cover[c];
        ink.clear[c] = columns.empty();
        ink.cut[c] = {0.0f, 1.0f, 0.0f, 1.0f};
        if (columns.empty()) continue;
        // The first and last row, the rings included, with coverage in the
        // cover's columns.
        const int x0 = g.left(c), y0 = g.bottom(c);
        auto covered = [&](int r) { return anyCovered(g, g.row(y0 + r), lane, x0, columns.first, columns.last); };
        int bottom = -1, top = g.ch;
        while (bottom < top && !covered(bottom)) ++bottom;
        while (top > bottom && !covered(top)) --top;
        // One more texel each way: linear filtering reaches it from a pixel's centre.
        auto fraction = [](int n, int of) { return static_cast<float>(n < 0 ? 0 : n > of ? of : n) / static_cast<float>(of); };
        ink.cut[c] = {fraction(columns.first - 1, g.cw), fraction(columns.last + 2, g.cw), fraction(bottom - 1, g.ch),
                      fraction(top + 2, g.ch)};
    }
    ink.baseline = findBaseline(g, ink, [lane](const unsigned char *px) { return static_cast<int>(px[lane]); });
}

// Fonts whose background paints (24-bit, or 32-bit with one alpha): ink is
// a colour clearly different from the background's; with `profiles` band
// by band too.
void scanColors(const Cells &g, FontInk &ink, FontProfiles *profiles) {
    unsigned char background[4] = {};
    findBackground(g.data, g.width, g.height, g.bpp, background);
    unsigned char pattern[kMaxRowBytes];
    for (int x = 0; x < g.width; ++x) std::memcpy(pattern + x * g.bpp, background, static_cast<size_t>(g.bpp));
    unsigned char acc[kMaxRowBytes];
    unsigned char parts[kBands][kMaxRowBytes];  // the largest channel's distance, one byte a texel
    const int count = profiles != nullptr ? profiles->bands : 1;
    const Cells flat{parts[0], g.width, 1, 1, g.rows, g.cols, g.cw, g.ch, false};
    ink.opaqueBackground = true;
    for (int band = 0; band < g.rows; ++band) {
        const int y0 = g.height - (band + 1) * g.ch;
        unsigned char distance[kMaxSide] = {};
        for (int part = 0; part < count; ++part) {
            std::memset(acc, 0, g.rowBytes());
            for (int t = partTop(part, count, g.ch); t < partTop(part + 1, count, g.ch); ++t) {
                const int y = y0 + g.ch - 1 - t;
                distanceInto(acc, g.row(y), pattern, g.rowBytes());
                g.convert(y);
            }
            // The largest colour channel's distance, alpha left out.
            unsigned char *d = parts[part];
            for (int x = 0; x < g.width; ++x) {
                const unsigned char *px = acc + x * g.bpp;
                d[x] = px[0] > px[1] ? (px[0] > px[2] ? px[0] : px[2]) : (px[1] > px[2] ? px[1] : px[2]);
            }
            maxInto(distance, d, static_cast<size_t>(g.width));
        }
        for (int col = 0; col < g.cols; ++col) {
            const int c = band * g.cols + col;
            joinAbove(flat, distance, 0, kInkThreshold, g.left(c), 0, g.cw - 1, ink.ink[c]);
        }
        if (profiles != nullptr) profileBand(flat, band, 0, parts, count, ink, *profiles);
    }
    // The rows are in GL order now: so is the background to compare with.
    if (g.redFirst) std::swap(background[0], background[2]);
    ink.baseline = findBaseline(g, ink, [&background](const unsigned char *px) {
        int most = 0;
        for (int k = 0; k < 3; ++k) most = absDiff(px[k], background[k]) > most ? absDiff(px[k], background[k]) : most;
        return most;
    });
}

}  // namespace

void findInk(unsigned char *data, int width, int height, int bpp, int rows, int cols, bool redFirst, FontInk &ink,
             FontProfiles *profiles, int coverageThreshold) {
    ink = FontInk{};
    for (Span &s : ink.ink) s = Span::none();
    for (CellCut &c : ink.cut) c = {0.0f, 1.0f, 0.0f, 1.0f};
    if (profiles != nullptr) profiles->bands = 0;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!acceptedGrid(rows, cols) || width < cols || height < rows || width > kMaxSide || height > kMaxSide) {
        if (redFirst) swapRedBlue(data, pixels, bpp);
        return;
    }
    ink.cellWidth = width / cols;
    ink.cellHeight = height / rows;
    if (profiles != nullptr) profiles->bands = ink.cellHeight < kBands ? ink.cellHeight : kBands;
    const Cells g{data, width, height, bpp, rows, cols, ink.cellWidth, ink.cellHeight, redFirst && bpp != 1,
                  coverageThreshold};
    if (bpp == 1) return scanCoverage(g, 0, ink, profiles);
    if (bpp == 4 && !alphaIsEverywhere(data, pixels)) return scanCoverage(g, 3, ink, profiles);
    // The background is found, and the colours compared with it, in the
    // order the image has now: the distance is the same in either.
    scanColors(g, ink, profiles);
}

}  // namespace gridfont
