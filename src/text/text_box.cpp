#include "text/text_box.h"

#include <climits>
#include <cstdint>

#include "base/int_math.h"
#include "text/quads.h"

namespace gridfont {

Box cellsBox(int x, int y, int tabFactor, int newlines, int size, int length, int extraW, int extraH) {
    const int bottom = wrapSub(y, wrapMul(size, newlines));
    const int width = satAdd(satMul(satMul(length, size), tabFactor), extraW);
    const int height = satAdd(satMul(size, satAdd(newlines, 1)), extraH);
    return {x, bottom, width, height};
}

namespace {

// A box's columns before they are made GL's integers.
struct Columns {
    int64_t left, right;
};

Box boxOf(const Columns &c, int y, int height) {
    const int left = saturate(c.left);
    return {left, y, saturate(c.right - left), height};
}

// The classic grid's box, or for the spacing modes the columns every byte
// may reach at the largest step (a tab its byte and kTabSteps - 1 more),
// a quad starting left of its pen, and the style's overhang.
Box leftAlignedBox(const TextCounts &n, const LayoutParams &L, int x, int y, Columns &columns) {
    const Spacing &sp = *L.spacing;
    if (sp.classic) {
        const int tabFactor = n.tabs == 0 ? 1 : satMul(kBoxCellsPerTab, n.tabs);
        const Box b = cellsBox(x, y, tabFactor, n.newlines, L.size, n.length, kOverhangRight, kOverhangTop);
        columns = {b.x, int64_t{b.x} + b.width};
        return b;
    }
    const int64_t steps = int64_t{n.length} + (kTabSteps - 1) * int64_t{n.tabs};
    const int64_t reach = sp.maxStep.raw / Fixed::kOne + 1;
    const int64_t cap = int64_t{INT_MAX};
    const int64_t cells = reach > 0 && steps > cap / reach ? cap : steps * reach;
    // The markup's slant follows the size here.
    const int slant = sp.slant(kItalicSlant) > kItalicSlant ? sp.slant(kItalicSlant) : kItalicSlant;
    const int64_t overhang = int64_t{slant} + kBoldOffset + kShadowOffset;
    columns.left = int64_t{x} - sp.maxLeft;
    columns.right = columns.left + cells + sp.maxLeft + overhang;
    return boxOf(columns, wrapSub(y, wrapMul(L.size, n.newlines)),
                 satAdd(satMul(L.size, satAdd(n.newlines, 1)), kOverhangTop));
}

}  // namespace

Box textBox(const TextCounts &counts, const LayoutParams &L, int originX, int originY) {
    if (L.region) return {wrapAdd(originX, L.regionX), wrapAdd(originY, L.regionY), L.regionW, L.regionH};
    const int x = wrapAdd(originX, L.x);
    Columns c{};
    const Box b = leftAlignedBox(counts, L, x, wrapAdd(originY, L.y), c);
    if (L.align == GRIDFONT_ALIGN_LEFT) return b;
    // How far the box reaches right of the pen; a line moves left by at most that.
    const int64_t reach = c.right - x;
    return boxOf({c.left - (reach > 0 ? reach : 0), c.right}, b.y, b.height);
}

}  // namespace gridfont
