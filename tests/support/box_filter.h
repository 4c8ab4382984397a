// The exact box filter of a texture, computed on the CPU: what a pixel of a
// minified (or magnified) quad would show if it averaged the level-0 texels
// under its footprint, each weighted by the area it covers. The reference
// that the texture filters GL offers (linear, mipmaps, a level-of-detail
// bias) are measured against.
#ifndef GRIDFONT_SUPPORT_BOX_FILTER_H
#define GRIDFONT_SUPPORT_BOX_FILTER_H

#include <vector>

namespace gridfont_support {

// One component of an upright image as GL holds it: rows from the bottom,
// `bpp` bytes a texel, tightly packed.
struct TexelPlane {
    const unsigned char *texels;
    int width;
    int height;
    int bpp;
    int component;
};

// The area-weighted average of the texels under [x0, x1) x [y0, y1), in
// texel units from the image's lower-left corner (texel (i, j) covers
// [i, i + 1) x [j, j + 1)), 0-255. Parts outside the image count as 0.
double boxAverage(const TexelPlane &plane, double x0, double y0, double x1, double y1);

// A frame of width x height pixels, rows from the bottom as glReadPixels
// gives them, each the box-filtered value (0-255) of what should be drawn
// there, 0 where nothing is.
struct ReferenceFrame {
    int width;
    int height;
    std::vector<double> value;
    std::vector<unsigned char> covered;  // 1 in the pixels of the quads put

    ReferenceFrame(int w, int h);
    // A quad of w x h pixels whose lower-left corner is pixel (x, y),
    // showing the texel rectangle [tx, tx + tw) x [ty, ty + th) of `plane`
    // stretched over it: pixel (x + i, y + j) shows the average over
    // [tx + i * tw / w, tx + (i + 1) * tw / w) and the same in y. It
    // replaces what was there (the quads of a line of whole cells do not
    // overlap).
    void putQuad(const TexelPlane &plane, int x, int y, int w, int h, double tx, double ty, double tw, double th);
};

}  // namespace gridfont_support

#endif
