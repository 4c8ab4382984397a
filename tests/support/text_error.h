// How far a frame of drawn text is from its reference, in one number: the
// mean absolute difference, in 0-255 levels of one component, over a set of
// the frame's pixels. Two such sets:
//   - the pixels of the text's quads (ReferenceFrame::covered): the line's
//     whole cells, the clear parts and the spaces included. The figures and
//     goals of the grid-font filters are taken over these.
//   - the ink pixels (inkPixels): where the reference or the drawn frame is
//     above the background, so that a stroke gone missing and a smear where
//     there should be none both count and nothing else does. Used where the
//     drawn quads are no measure of the text (glyphs of a proportional line
//     overlap) and as the undiluted view of the same error.
// The reference is not rounded: a drawing exact up to GL's 8-bit
// framebuffer still shows a few tenths of a level.
#ifndef GRIDFONT_SUPPORT_TEXT_ERROR_H
#define GRIDFONT_SUPPORT_TEXT_ERROR_H

#include <cstddef>
#include <vector>

namespace gridfont_support {

struct TextError {
    double mean = 0;
    double max = 0;
    std::size_t pixels = 0;  // in the set
};

// One byte per pixel, non-zero where the pixel is in the set.
using PixelSet = std::vector<unsigned char>;

// `reference` holds one value (0-255) per pixel, rows as in `drawn`, which
// holds 4 bytes per pixel (glReadPixels' GL_RGBA); `component` picks the one
// compared.
TextError textError(const std::vector<double> &reference, const unsigned char *drawn, int component,
                    const PixelSet &over);

// The pixels where the reference is at least half a level above
// `background` or the drawn component differs from it.
PixelSet inkPixels(const std::vector<double> &reference, const unsigned char *drawn, int component,
                   double background = 0);

}  // namespace gridfont_support

#endif
