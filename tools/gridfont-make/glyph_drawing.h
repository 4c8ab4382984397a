// Drawing one glyph of the face into its cell: its coverage, or its
// distance field.
#ifndef GRIDFONT_MAKE_GLYPH_DRAWING_H
#define GRIDFONT_MAKE_GLYPH_DRAWING_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include "glyph_image.h"

namespace gridfont_make {

// FreeType's SDF renderer puts 128 on the outline, more inside, and falls
// to 0 at the spread outside (128 / spread a texel).
constexpr std::uint8_t kFieldEdge = 128;

// Sets the spread (texels) of the distance fields FreeType draws; false
// when it cannot draw them (before FreeType 2.11).
bool setFieldSpread(FT_Library library, int spread, FT_Error &err);

// Draws the unhinted `glyph`, at the face's size, with its pen origin at
// `origin` (1/64 texel from the bottom-left corner of the cell whose top-left
// texel is (cellX, cellY)): its coverage, or with `field` its distance field.
void drawGlyph(FT_Face face, FT_UInt glyph, FT_Vector origin, bool field, GlyphImage &image, int cellX, int cellY);

}  // namespace gridfont_make

#endif
