// Putting a rendered glyph into its cell.
#ifndef GRIDFONT_MAKE_BLIT_H
#define GRIDFONT_MAKE_BLIT_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include "glyph_image.h"

namespace gridfont_make {

// Puts the bitmap in the glyph slot (coverage or a distance field, grey or
// one bit a texel) into the cell whose top-left texel is (cellX, cellY),
// clipped to the cell; each texel keeps the larger of its value and the
// bitmap's, so the parts of one glyph drawn apart add up to their union.
// The outline was drawn in the cell's own coordinates (origin at its
// bottom-left corner, y up), so the bitmap's offsets are the cell's.
void blit(FT_GlyphSlot slot, GlyphImage &image, int cellX, int cellY);

}  // namespace gridfont_make

#endif
