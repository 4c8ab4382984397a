// FreeType side of gridfont-make: opens the font, then draws every character
// of the code page into its cell and says where it put it.
#ifndef GRIDFONT_MAKE_RASTERISER_H
#define GRIDFONT_MAKE_RASTERISER_H

#include <array>
#include <string>

#include "face.h"
#include "geometry.h"
#include "glyph_image.h"
#include "options.h"

namespace gridfont_make {

// How much of the code page the face can draw; all zero when openFont fails
// before it has looked the characters up.
struct Coverage {
    int printable = 0;  // codes the code page maps to a character
    int missing = 0;    // of those, the codes the face has no glyph for
};

struct FontFile {
    Library library;  // declared first: it outlives the face
    Face face;
    std::array<FT_UInt, 256> glyphs{};  // of each code, 0 for none
};

// Opens the options' face and looks the code page up in it. On failure
// returns false and says why in `error`. A face with no glyph for any of
// A-Z, a-z and 0-9 fails unless options.allowMissing is set; one with no
// glyph at all always fails.
bool openFont(const Options &options, FontFile &font, Coverage &coverage, std::string &error);

// The cell width the options ask for: their own, or for a monospaced face
// its own aspect, else square.
int cellWidthFor(const Options &options, const FontFile &font);

// Fills `image` (pixels and metrics) for the geometry, already checked.
bool rasterise(const FontFile &font, const Options &options, const Geometry &geometry, GlyphImage &image,
               std::string &error);

}  // namespace gridfont_make

#endif
