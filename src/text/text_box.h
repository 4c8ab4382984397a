// Scissor boxes: the box a text clips to, chosen before it is drawn.
// Positions wrap as 32-bit integers; widths and heights saturate at the int
// range rather than wrapping negative, which GL would reject and leave a
// stale box in force.
#ifndef GRIDFONT_TEXT_BOX_H
#define GRIDFONT_TEXT_BOX_H

#include "text/layout.h"
#include "text/reader.h"

namespace gridfont {

// A box in window pixels: x, y, width, height.
struct Box {
    int x, y, width, height;
    bool operator==(const Box &o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Box &o) const { return !(*this == o); }
    bool valid() const { return width >= 0 && height >= 0; }  // one GL takes
};

// In the grid's box a tab counts this many cells of the box's width per
// tab, its tab factor.
constexpr int kBoxCellsPerTab = 4;

// The cells of a string drawn at (x, y): `length` cells per line times
// tabFactor, newlines + 1 lines reaching down from the first; `extraW` and
// `extraH` widen it to the right and upwards.
Box cellsBox(int x, int y, int tabFactor, int newlines, int size, int length, int extraW, int extraH);

// The box a walk of `text` with `L` clips to: the region, or in normal mode
// the box of its lines with room for the glyphs' overhang; for lines
// centred on x or ending at it, widened to the left as far as it reaches
// right of x. `L`'s pen is relative to the viewport, whose window origin is
// (originX, originY); the box is in window coordinates.
Box textBox(const TextCounts &counts, const LayoutParams &L, int originX, int originY);

}  // namespace gridfont

#endif
