// A gridfont font file as the figures need it: its bytes, where its pixel
// data ends, and what its metrics block says of the line, the em and the
// kind of image.
#ifndef GRIDFONT_COMMON_FONT_FILE_H
#define GRIDFONT_COMMON_FONT_FILE_H

#include <cstddef>
#include <string>

namespace gridfont_common {

struct FontFile {
    std::string bytes;
    std::size_t pixelsEnd = 0;   // first byte after the header, ID field and pixels
    int cellHeight = 0;          // texels
    long baseline = 0;           // 1/64 texel above the cell's bottom edge
    long em = 0;                 // 1/64 texel: the em the face was drawn at
    bool distanceField = false;  // texels are distances from the outline, not coverage
};

// Reads `path` and its metrics block. Empty on success, otherwise why not
// (the figures need the block: a font without one is refused).
std::string readFontFile(const std::string &path, FontFile &font);

}  // namespace gridfont_common

#endif
