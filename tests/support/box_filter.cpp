/*
 * Computes area-weighted averages of texel rectangles on the CPU and paints them into a frame.
 * putQuad maps each pixel of a quad back to its texel footprint and has boxAverage fill it in.
 * Each function clips to its own bounds, the frame for putQuad and the image for boxAverage.
 */
#include "box_filter.h"

#include <algorithm>
#include <cmath>

namespace gridfont_support {

double boxAverage(const TexelPlane &p, double x0, double y0, double x1, double y1) {
    const double area = (x1 - x0) * (y1 - y0);
    // Written as a negation so that a NaN area returns 0 too.
    if (!(area > 0)) return 0;
    const int i0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int i1 = std::min(p.width, static_cast<int>(std::ceil(x1)));
    const int j0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int j1 = std::min(p.height, static_cast<int>(std::ceil(y1)));
    double sum = 0;
    for (int j = j0; j < j1; ++j) {
        const double cy = std::min(y1, j + 1.0) - std::max(y0, double(j));
        for (int i = i0; i < i1; ++i) {
            // Overlap of the footprint with this column: for x from 1.75 to 2.25, columns 1 and 2
            // give 0.25 each.
            const double cx = std::min(x1, i + 1.0) - std::max(x0, double(i));
            const size_t at = (static_cast<size_t>(j) * static_cast<size_t>(p.width) + static_cast<size_t>(i)) *
                                  static_cast<size_t>(p.bpp) +
                              static_cast<size_t>(p.component);
            sum += cx * cy * p.texels[at];
        }
    }
    // Divides by the full area, so x from 3 to 5 in an image 4 wide halves the value.
    return sum / area;
}

ReferenceFrame::ReferenceFrame(int w, int h)
    : width(w),
      height(h),
      value(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0),
      covered(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}

void ReferenceFrame::putQuad(const TexelPlane &plane, int x, int y, int w, int h, double tx, double ty, double tw,
                             double th) {
    for (int j = 0; j < h; ++j) {
        if (y + j < 0 || y + j >= height) continue;
        for (int i = 0; i < w; ++i) {
            if (x + i < 0 || x + i >= width) continue;
            const size_t at = static_cast<size_t>(y + j) * static_cast<size_t>(width) + static_cast<size_t>(x + i);
            value[at] = boxAverage(plane, tx + i * tw / w, ty + j * th / h, tx + (i + 1) * tw / w, ty + (j + 1) * th / h);
            covered[at] = 1;
        }
    }
}

}  // namespace gridfont_support
