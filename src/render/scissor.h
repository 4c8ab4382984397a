// Scissor boxes. Positions wrap as 32-bit integers; widths and heights
// saturate at the int range rather than wrapping negative, which GL would
// reject and leave a stale box in force.
#ifndef GRIDFONT_SCISSOR_H
#define GRIDFONT_SCISSOR_H

#include <climits>
#include <cstdint>

#include "gl_api.h"
#include "gridfont.h"
#include "int_math.h"
#include "render/glyph.h"
#include "render/spacing.h"
#include "render/walk.h"
#include "state/settings.h"

namespace gridfont {

// A scissor box in window pixels: x, y, width, height.
struct Box {
    int x, y, width, height;
    bool operator==(const Box &o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Box &o) const { return !(*this == o); }
};

// The cells of a string drawn at (x, y): `length` cells per line times
// tabFactor, newlines + 1 lines reaching down from the first; `extraW` and
// `extraH` widen it to the right and upwards.
inline Box cellsBox(int x, int y, int tabFactor, int newlines, int size, int length, int extraW, int extraH) {
    const int bottom = wrapSub(y, wrapMul(size, newlines));
    const int width = satAdd(satMul(satMul(length, size), tabFactor), extraW);
    const int height = satAdd(satMul(size, satAdd(newlines, 1)), extraH);
    return {x, bottom, width, height};
}

inline void setScissor(const Box &b) { glScissor(b.x, b.y, b.width, b.height); }

// The box of a string in normal mode, its lines starting at (x, y): from the
// text's counts, with room for the glyphs' overhang.
inline Box leftAlignedBox(const char *text, int x, int y, int originX, int originY) {
    const TextCounts n = countText(text);
    const Spacing &sp = currentSpacing();
    if (sp.classic) {
        const int tabFactor = n.tabs == 0 ? 1 : satMul(4, n.tabs);
        return cellsBox(wrapAdd(originX, x), wrapAdd(originY, y), tabFactor, n.newlines, font.size, n.length,
                        kOverhangRight, kOverhangTop);
    }
    // Every byte takes at most the largest step (a tab five word spaces, or
    // five MONO advances: its byte and four more), and a quad may start left
    // of its pen.
    const int64_t steps = int64_t{n.length} + 4 * int64_t{n.tabs};
    const int64_t reach = static_cast<int64_t>(sp.maxStep) / (int64_t{1} << kFixedBits) + 1;
    const int64_t cap = int64_t{INT_MAX};
    const int64_t cells = reach > 0 && steps > cap / reach ? cap : steps * reach;
    return {wrapSub(wrapAdd(originX, x), sp.maxLeft), wrapSub(wrapAdd(originY, y), wrapMul(font.size, n.newlines)),
            saturate(cells + sp.maxLeft + kOverhangRight),
            satAdd(satMul(font.size, satAdd(n.newlines, 1)), kOverhangTop)};
}

// The box a walk of `text` from (x, y) clips to, chosen before the walk: the
// region, or in normal mode the box of its lines. Lines centred on x or
// ending at it move left by at most as far as the box reaches right of x,
// so their box is widened to the left by that. The pen is relative to the viewport,
// whose window origin is (originX, originY); the box is in window
// coordinates.
inline Box textBox(const char *text, int x, int y, int originX, int originY) {
    if (font.regionOn) {
        return {wrapAdd(originX, font.regionX), wrapAdd(originY, font.regionY), font.regionW, font.regionH};
    }
    const Box b = leftAlignedBox(text, x, y, originX, originY);
    if (textStyle().align == GRIDFONT_ALIGN_LEFT) return b;
    // How far the box reaches right of the pen; a line moves left by at most that.
    const int64_t reach = int64_t{b.x} + b.width - wrapAdd(originX, x);
    return {saturate(int64_t{b.x} - reach), b.y, saturate(int64_t{b.width} + reach), b.height};
}

}  // namespace gridfont

#endif
