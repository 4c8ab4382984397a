// The README's "Spacing" figure: one short paragraph set in each spacing
// mode of gridfont, with the default font with and without its metrics
// block, above the same text as FreeType and HarfBuzz set it.
#ifndef GRIDFONT_SPACING_FIGURE_SPACING_FIGURE_H
#define GRIDFONT_SPACING_FIGURE_SPACING_FIGURE_H

#include <string>
#include <vector>

#include "reference_text.h"

namespace spacing_figure {

struct FigureInput {
    std::string fontPath;  // a gridfont font with its metrics block
    std::string facePath;  // the face it was made from
    int size = 26;         // text size in pixels: gridfont's font.size
};

// Where one row's paragraph lies: picture pixels from the top-left corner,
// the box of its advances (three lines of `size` pixels).
struct RowBox {
    const char *key;  // cell, mono, proportional-plain, proportional, reference
    int x, y, width, height;
};

struct Figure {
    RgbPicture picture;
    std::vector<RowBox> rows;
};

// Draws the figure in a headless GL context of its own. Empty on success,
// otherwise why not.
std::string drawSpacingFigure(const FigureInput &input, Figure &figure);

}  // namespace spacing_figure

#endif
