// Measuring a text: the layout walk's glyphs collected into a box instead
// of drawn.
#ifndef GRIDFONT_MEASURE_H
#define GRIDFONT_MEASURE_H

#include "text/layout.h"

namespace gridfont {

struct Extent {
    int width;
    int height;
};

// The box of the advances of `text` laid out with `L` (its pen at the
// call's x, its limit off): from the pen's start (for aligned lines the
// leftmost line's start) to the furthest the pen stands after a glyph, and
// from the top of the first line to the bottom of the lowest; 0 x 0 when
// nothing would be drawn.
Extent measureText(const char *text, const LayoutParams &L);

}  // namespace gridfont

#endif
