// The README's "Sizes" figure. Above, a line of the default font at 6 to
// 14 px drawn with GRIDFONT_FILTER_LINEAR beside the same with
// GRIDFONT_FILTER_MIPMAP, and one word of the 10 px lines magnified so that
// its pixels show; below, one word at an em of 96 px from the coverage font
// beside the same from the distance-field font.
#ifndef GRIDFONT_SIZES_FIGURE_SIZES_FIGURE_H
#define GRIDFONT_SIZES_FIGURE_SIZES_FIGURE_H

#include <string>
#include <vector>

#include "framebuffer.h"
#include "inset.h"

namespace sizes_figure {

struct FigureInput {
    std::string fontPath;   // the default font: coverage, with its metrics block
    std::string fieldPath;  // the distance-field font, with its metrics block
};

// Where one row's text lies: picture pixels from the top-left corner, the
// box fontMeasureString gives it.
struct RowBox {
    std::string key;  // linear-6 ... linear-14, mipmap-6 ... mipmap-14, large-coverage, large-field
    int x, y, width, height;
};

struct Figure {
    gridfont_common::RgbPicture picture;
    std::vector<RowBox> rows;
    std::vector<Inset> insets;  // inset-linear, inset-mipmap: from the rows linear-10 and mipmap-10
};

// Draws the figure in a headless GL context of its own. Empty on success,
// otherwise why not.
std::string drawSizesFigure(const FigureInput &input, Figure &figure);

}  // namespace sizes_figure

#endif
