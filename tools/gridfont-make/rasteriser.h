// FreeType side of gridfont-make: opens the font and draws every character
// of the code page into its cell.
#ifndef GRIDFONT_MAKE_RASTERISER_H
#define GRIDFONT_MAKE_RASTERISER_H

#include <string>

#include "glyph_image.h"
#include "options.h"

namespace gridfont_make {

// Fills `image` from the options (geometry already checked). On failure
// returns false and says why in `error`.
bool rasterise(const Options &options, GlyphImage &image, std::string &error);

}  // namespace gridfont_make

#endif
