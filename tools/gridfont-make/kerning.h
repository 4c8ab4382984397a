// Pair kerning as the face positions it: every pair of the code page's
// glyph-bearing codes shaped with HarfBuzz.
#ifndef GRIDFONT_MAKE_KERNING_H
#define GRIDFONT_MAKE_KERNING_H

#include <array>
#include <string>
#include <vector>

#include "code_pages.h"
#include "face.h"
#include "font_metrics.h"

namespace gridfont_make {

// The nonzero adjustments between the codes that have a glyph, in 1/64
// texel at the face's current size, sorted by left then right code. Each
// pair is shaped on its own with the kern feature on and ligatures off, so
// "fi" stays two glyphs; the adjustment is how far the second glyph's origin
// lies from where the first glyph's advance puts it. False with a message
// when HarfBuzz cannot take the face.
bool kerningPairs(FT_Face face, const std::array<FT_UInt, 256> &glyphs, const CodePageTable &table,
                  std::vector<FontMetrics::Pair> &pairs, std::string &error);

}  // namespace gridfont_make

#endif
