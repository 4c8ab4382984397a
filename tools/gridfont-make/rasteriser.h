// FreeType side of gridfont-make: opens the font and draws every character
// of the code page into its cell.
#ifndef GRIDFONT_MAKE_RASTERISER_H
#define GRIDFONT_MAKE_RASTERISER_H

#include <string>

#include "glyph_image.h"
#include "options.h"

namespace gridfont_make {

// How much of the code page the face can draw; all zero when rasterise fails
// before it has looked the characters up.
struct Coverage {
    int printable = 0;  // codes the code page maps to a character
    int missing = 0;    // of those, the codes the face has no glyph for
};

// Fills `image` from the options (geometry already checked). On failure
// returns false and says why in `error`. A face with no glyph for any of
// A-Z, a-z and 0-9 fails unless options.allowMissing is set; one with no
// glyph at all always fails.
bool rasterise(const Options &options, GlyphImage &image, Coverage &coverage, std::string &error);

}  // namespace gridfont_make

#endif
