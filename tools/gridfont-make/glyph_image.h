// The rasterised font: one coverage byte per pixel of the whole picture,
// rows from the top, code c in cell row c / cols, cell column c % cols.
#ifndef GRIDFONT_MAKE_GLYPH_IMAGE_H
#define GRIDFONT_MAKE_GLYPH_IMAGE_H

#include <array>
#include <cstdint>
#include <vector>

namespace gridfont_make {

struct GlyphImage {
    int width = 0;
    int height = 0;
    int rows = 0;
    int cols = 0;
    int cellSize = 0;
    std::vector<std::uint8_t> coverage;  // width * height, top row first
    std::array<bool, 256> hasGlyph{};    // the code's character is in the font

    std::uint8_t &at(int x, int y) {
        return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

}  // namespace gridfont_make

#endif
