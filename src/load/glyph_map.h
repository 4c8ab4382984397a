// The glyph map: from character code to the texture position of its cell.
#ifndef GRIDFONT_GLYPH_MAP_H
#define GRIDFONT_GLYPH_MAP_H

#include "gridfont.h"
#include "text/font_data.h"

namespace gridfont {

// The grids of 256 cells: rows and cols positive with an exact product of
// 256 (both are then at most 256, so testing them first keeps the product
// from overflowing).
constexpr bool acceptedGrid(int rows, int cols) {
    return rows > 0 && cols > 0 && rows <= kGlyphs && cols <= kGlyphs && rows * cols == kGlyphs;
}

// cellU, cellV and the origins of codes 0 to 255 of a rows x cols grid,
// written row by row from the top of texture space down. With a grid that
// is not accepted at most 256 entries are written, and nothing when rows or
// cols are 0 or less.
void makeGlyphMap(int rows, int cols, float &cellU, float &cellV, GlyphOrigin origins[kGlyphs]);

}  // namespace gridfont

#endif
