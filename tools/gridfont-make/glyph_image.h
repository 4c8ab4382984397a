// The made font: one byte per texel of the whole picture (coverage, or a
// distance field), rows from the top, code c in cell row c / cols, cell
// column c % cols; and what the block after the pixels says about it.
#ifndef GRIDFONT_MAKE_GLYPH_IMAGE_H
#define GRIDFONT_MAKE_GLYPH_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "font_metrics.h"

namespace gridfont_make {

struct GlyphImage {
    int width = 0;
    int height = 0;
    int rows = 0;
    int cols = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    std::vector<std::uint8_t> texels;  // width * height, top row first
    FontMetrics metrics;

    std::uint8_t &at(int x, int y) {
        return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

}  // namespace gridfont_make

#endif
