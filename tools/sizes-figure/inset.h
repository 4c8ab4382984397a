// A piece of a picture shown magnified in another place of it, each pixel
// as a square of scale x scale (nearest neighbour), so that readers see the
// pixels themselves.
#ifndef GRIDFONT_SIZES_FIGURE_INSET_H
#define GRIDFONT_SIZES_FIGURE_INSET_H

#include "framebuffer.h"

namespace sizes_figure {

// Picture pixels from the top-left corner: the w x h pixels at (fromX,
// fromY) are copied to (x, y), each as scale x scale pixels. Both places lie
// in the picture and do not overlap.
struct Inset {
    const char *key;
    int x, y, fromX, fromY, w, h, scale;
};

void magnify(gridfont_common::RgbPicture &picture, const Inset &inset);

}  // namespace sizes_figure

#endif
