// Fonts of the shapes real grid fonts have, drawn by the tests themselves:
// a few glyphs of known ink on an 8 x 8 design grid, scaled into cells of
// any size and written at any depth and colouring.
//
// Design columns of the ink (inclusive), the same at every scale:
//   'i', 'l', '|' and 0xB3 (box vertical): 3-4      'm', 'W': 0-6 (the widest)
//   other codes 33-126: 1-5                      0xDB (full block), 0xC4
//   (box horizontal), 0xC5 (box cross), 0xDC / 0xDF (half blocks): 0-7
// Every other code, the space and 0 included, is empty. All glyphs but the
// half blocks and the box horizontal cover design row 5.
// Glyphs stand on the cell's bottom edge unless the shape has a descent:
// then codes 33-126 stand that many design rows higher (their baseline),
// and the descenders J, Q, g, j, p, q, y still reach down to the bottom.
#ifndef GRIDFONT_SUPPORT_GRID_FONTS_H
#define GRIDFONT_SUPPORT_GRID_FONTS_H

#include <array>
#include <cstdint>
#include <string>

#include "tga_writer.h"

namespace gridfont_support {

enum class GridFontLook {
    kGrey,            // 8-bit coverage, white ink
    kGreyOutlined,    // 8-bit: white core, a grey outline one texel wide, a faint halo outside it
    kAlpha,           // 32-bit white, coverage in alpha
    kWhiteOnBlack,    // 24-bit
    kBlackOnWhite,    // 24-bit
    kColourOpaque,    // 32-bit with alpha 255 everywhere, yellow ink on dark blue
};

struct GridFontShape {
    std::string name;
    int cellWidth;   // texels
    int cellHeight;
    GridFontLook look;
    int descent = 0;  // design rows under the baseline, 0 to 2
};

// The design ink of a code: first and last design column, or {1, 0} when empty.
std::array<int, 2> designInk(int code);

// The picture of a 16 x 16 grid of such cells, code 0 top-left.
Picture gridFontPicture(const GridFontShape &shape);
TgaFile gridFontTga(const GridFontShape &shape);
int depthOf(GridFontLook look);

// Ink columns in texels of the cell, as the font's ink threshold sees them:
// the design columns scaled, widened by the outline where there is one.
std::array<int, 2> texelInk(const GridFontShape &shape, int code);

// What a framebuffer pixel of text drawn in white looks like where there is
// ink, for this look.
bool isInkPixel(GridFontLook look, std::array<std::uint8_t, 4> rgba);

}  // namespace gridfont_support

#endif
