// Writing the glyph picture as an uncompressed TGA file.
#ifndef GRIDFONT_MAKE_TGA_WRITER_H
#define GRIDFONT_MAKE_TGA_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "glyph_image.h"

namespace gridfont_make {

// The whole file: 18-byte header (no image ID, no colour map, image type 3
// for depth 8 and 2 for depth 32), then the rows bottom-up as TGA stores
// them. Depth 8 stores the texels; depth 32 stores blue, green, red, alpha
// with the colour white and the texel in alpha in the cells of codes that
// have a glyph, and all zero in the others. After the pixels, the metrics
// block as a TGA 2.0 developer field.
std::vector<std::uint8_t> encodeTga(const GlyphImage &image, int depth);

// Appends `field` to a TGA file that ends with its pixel data, then a
// developer directory holding it under `tag`, then the TGA 2.0 footer
// (with no extension area).
void appendDeveloperField(std::vector<std::uint8_t> &file, unsigned tag, const std::vector<std::uint8_t> &field);

// Writes `bytes` to `path` through a temporary file in the same directory
// that is renamed over `path` at the end, so `path` is either the complete
// new file or untouched. False with a message on any failure; the temporary
// file is gone then.
bool writeFileAtomically(const std::string &path, const std::vector<std::uint8_t> &bytes, std::string &error);

}  // namespace gridfont_make

#endif
