/*
 * Enlarges rectangles of a picture by a whole factor within that same picture.
 */
#include "inset.h"

#include <cstddef>

namespace sizes_figure {

void magnify(gridfont_common::RgbPicture &picture, const Inset &inset) {
    const auto at = [&](int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)) * 3;
    };
    for (int y = 0; y < inset.h * inset.scale; ++y)
        for (int x = 0; x < inset.w * inset.scale; ++x) {
            // Integer division repeats each source pixel: at scale 8, x from 0 to 7 reads column
            // fromX, 8 to 15 the next.
            const std::size_t from = at(inset.fromX + x / inset.scale, inset.fromY + y / inset.scale);
            const std::size_t to = at(inset.x + x, inset.y + y);
            for (std::size_t c = 0; c < 3; ++c) picture.rgb[to + c] = picture.rgb[from + c];
        }
}

}  // namespace sizes_figure
