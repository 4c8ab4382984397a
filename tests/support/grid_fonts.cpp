/*
 * Draws test fonts from a small table of rectangles and says where their ink must lie. A character
 * code becomes rectangles on an 8 x 8 grid, these are raised for the descent, scaled into the
 * code's cell as coverage, ringed if the look is outlined, and coloured into one picture, which is
 * then written as a TGA of the look's depth. The expected ink columns come from the same
 * rectangles, so a changed glyph changes picture and expectation together.
 */
#include "grid_fonts.h"

#include <cstring>

namespace gridfont_support {
namespace {

struct Rect {
    int x0, y0, x1, y1;  // design units, half-open, y from the top
};

// At most two rectangles per glyph.
struct Design {
    Rect r[2];
    int count;
};

// The switch has to come before the range test, because 'i', 'l', '|', 'm' and 'W' also lie in
// 33-126 and would otherwise get the common box. 'A' falls through to that box: columns 1-5, rows
// 2-7.
Design designOf(int code) {
    switch (code) {
        case 'i': return {{{3, 0, 5, 1}, {3, 2, 5, 8}}, 2};
        case 'l': case '|': case 0xB3: return {{{3, 0, 5, 8}, {}}, 1};
        case 'm': return {{{0, 3, 7, 8}, {}}, 1};
        case 'W': return {{{0, 0, 7, 8}, {}}, 1};
        case 0xDB: return {{{0, 0, 8, 8}, {}}, 1};
        case 0xC4: return {{{0, 3, 8, 5}, {}}, 1};
        case 0xC5: return {{{0, 3, 8, 5}, {3, 0, 5, 8}}, 2};
        case 0xDC: return {{{0, 4, 8, 8}, {}}, 1};
        case 0xDF: return {{{0, 0, 8, 4}, {}}, 1};
        default: break;
    }
    if (code >= 33 && code <= 126) return {{{1, 2, 6, 8}, {}}, 1};
    return {{{}, {}}, 0};
}

bool outlined(GridFontLook look) { return look == GridFontLook::kGreyOutlined; }

// The design of a code raised onto a baseline `descent` rows above the
// cell's bottom; descenders keep their bottom.
Design standing(int code, int descent) {
    Design d = designOf(code);
    // Codes outside 33-126 keep their place, so blocks and box lines still meet the cell edges.
    // The early return also keeps code 0 from strchr, which would match it with the string's
    // terminator.
    if (descent == 0 || code < 33 || code > 126) return d;
    const bool descender = std::strchr("JQgjpqy", code) != nullptr;
    for (int k = 0; k < d.count; ++k) {
        Rect &r = d.r[k];
        // The top is clamped to stay inside the cell. With a descent of 2, 'A' moves from rows 2-7
        // to 0-5, while 'g' keeps its bottom and grows to rows 0-7.
        r.y0 = r.y0 > descent ? r.y0 - descent : 0;
        if (!descender) r.y1 -= descent;
    }
    return d;
}

}  // namespace

std::array<int, 2> designInk(int code) {
    const Design d = designOf(code);
    if (d.count == 0) return {1, 0};
    // Both start outside the grid, so the first rectangle replaces them. Raising moves rows only,
    // so the unraised design is enough here.
    int lo = 8, hi = -1;
    for (int k = 0; k < d.count; ++k) {
        lo = d.r[k].x0 < lo ? d.r[k].x0 : lo;
        hi = d.r[k].x1 - 1 > hi ? d.r[k].x1 - 1 : hi;
    }
    return {lo, hi};
}

int depthOf(GridFontLook look) {
    switch (look) {
        case GridFontLook::kGrey:
        case GridFontLook::kGreyOutlined: return 8;
        case GridFontLook::kWhiteOnBlack:
        case GridFontLook::kBlackOnWhite: return 24;
        case GridFontLook::kAlpha:
        case GridFontLook::kColourOpaque: return 32;
    }
    return 8;
}

std::array<int, 2> texelInk(const GridFontShape &shape, int code) {
    const std::array<int, 2> d = designInk(code);
    if (d[0] > d[1]) return d;
    // Whole texels per design column: a width not divisible by 8 leaves the remainder blank at the
    // cell's right. At width 16 the unit is 2, so columns 1-5 become texels 2-11, or 1-12 with an
    // outline.
    const int unit = shape.cellWidth / 8;
    int lo = d[0] * unit, hi = (d[1] + 1) * unit - 1;
    if (outlined(shape.look)) {
        lo = lo > 0 ? lo - 1 : 0;
        hi = hi < shape.cellWidth - 1 ? hi + 1 : hi;
    }
    return {lo, hi};
}

Picture gridFontPicture(const GridFontShape &shape) {
    Picture p;
    p.width = 16 * shape.cellWidth;
    p.height = 16 * shape.cellHeight;
    using Rgba = std::array<std::uint8_t, 4>;
    Rgba background{0, 0, 0, 255}, ink{255, 255, 255, 255};
    switch (shape.look) {
        case GridFontLook::kAlpha: background = {255, 255, 255, 0}; break;
        case GridFontLook::kBlackOnWhite: background = {255, 255, 255, 255}; ink = {0, 0, 0, 255}; break;
        case GridFontLook::kColourOpaque: background = {20, 30, 120, 255}; ink = {250, 220, 40, 255}; break;
        default: break;
    }
    p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    // The background goes down first because the glyph pass below skips texels without coverage.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.set(x, y, background);

    // Coverage of each texel of a cell: 255 in the glyph, the outline and halo
    // around it where the look has them.
    const int ux = shape.cellWidth / 8, uy = shape.cellHeight / 8;
    for (int code = 0; code < 256; ++code) {
        const Design d = standing(code, shape.descent);
        if (d.count == 0) continue;
        // 'A' is 65, so it sits in column 1 of row 4; with 8-texel cells its corner is (8, 32).
        const int cx = (code % 16) * shape.cellWidth, cy = (code / 16) * shape.cellHeight;
        std::vector<int> cover(static_cast<size_t>(shape.cellWidth * shape.cellHeight), 0);
        auto at = [&](int x, int y) -> int & { return cover[static_cast<size_t>(y * shape.cellWidth + x)]; };
        for (int k = 0; k < d.count; ++k)
            for (int y = d.r[k].y0 * uy; y < d.r[k].y1 * uy; ++y)
                for (int x = d.r[k].x0 * ux; x < d.r[k].x1 * ux; ++x) at(x, y) = 255;
        if (outlined(shape.look)) {
            for (int ring = 1; ring <= 2; ++ring) {
                // The comparison with the level is strict, so a ring never grows from its own
                // texels: the first spreads from 255 only, the second from the 100 just laid down.
                const int level = ring == 1 ? 100 : 30;  // the outline, then a halo under the ink threshold
                std::vector<int> next = cover;
                for (int y = 0; y < shape.cellHeight; ++y)
                    for (int x = 0; x < shape.cellWidth; ++x) {
                        if (at(x, y) != 0) continue;
                        bool near = false;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int nx = x + dx, ny = y + dy;
                                // Neighbours outside the cell are ignored, so a ring stops at the
                                // cell's edge, as the clamping in texelInk expects.
                                if (nx >= 0 && ny >= 0 && nx < shape.cellWidth && ny < shape.cellHeight && at(nx, ny) > level)
                                    near = true;
                            }
                        if (near) next[static_cast<size_t>(y * shape.cellWidth + x)] = level;
                    }
                cover = next;
            }
        }
        for (int y = 0; y < shape.cellHeight; ++y)
            for (int x = 0; x < shape.cellWidth; ++x) {
                const int c = at(x, y);
                if (c == 0) continue;
                Rgba px = ink;
                if (shape.look == GridFontLook::kAlpha) px[3] = static_cast<std::uint8_t>(c);
                // The 8-bit looks replace the ink colour by the coverage itself, held in the first
                // channel.
                if (depthOf(shape.look) == 8) px = {static_cast<std::uint8_t>(c), 0, 0, 255};
                p.set(cx + x, cy + y, px);
            }
    }
    return p;
}

TgaFile gridFontTga(const GridFontShape &shape) { return tgaFromPicture(gridFontPicture(shape), depthOf(shape.look)); }

bool isInkPixel(GridFontLook look, std::array<std::uint8_t, 4> c) {
    auto near = [&](int r, int g, int b) {
        auto d = [](int a, int z) { return a > z ? a - z : z - a; };
        return d(c[0], r) < 64 && d(c[1], g) < 64 && d(c[2], b) < 64;
    };
    switch (look) {
        case GridFontLook::kBlackOnWhite: return near(0, 0, 0);
        // The dark blue background differs from this yellow by 230, 190 and 80, beyond the
        // tolerance in each channel.
        case GridFontLook::kColourOpaque: return near(250, 220, 40);
        default: return c[0] > 64 && c[1] > 64 && c[2] > 64;
    }
}

}  // namespace gridfont_support
