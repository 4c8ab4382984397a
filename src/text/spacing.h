// How each code is set in a spacing mode at a size: the pen's step and a
// template of the glyph's quad (its edges from the pen, its texture columns
// in the cell, and the part the batch keeps of it), worked out once per
// font, size and mode so that placing a glyph is a few additions. In the
// classic mode every byte is one square cell; the other modes follow the
// ink found in the font image.
#ifndef GRIDFONT_SPACING_H
#define GRIDFONT_SPACING_H

#include "base/fixed.h"
#include "text/font_data.h"

namespace gridfont {

struct GlyphTemplate {
    Fixed advance;    // the pen's step
    Fixed quadLeft;   // the quad's left and right edges, from the pen
    Fixed quadRight;
    int quadWidth;    // pixels, where quads do not tile: the same for every code
    float du0, du1;   // the quad's texture columns, from the cell's left edge
    // The batch's cut of the quad (coverage fonts): its edges in pixels from
    // the quad's lower-left corner, the same edges as fractions of the
    // height for the slant, and its texture coordinates from the quad's.
    float cutX0, cutX1, cutY0, cutY1;
    float cutBottom, cutTop;
    float cutU0, cutU1, cutV0, cutV1;
    bool cut;    // the cut is less than the whole quad
    bool clear;  // the quad changes no pixel at all
};

struct Spacing {
    bool classic;    // every byte one size x size cell, as the grid has it
    bool tiles;      // quads are the advance boxes and must meet without gap or overlap
    int size;
    Fixed tab;       // a tab's step
    Fixed blank;     // the room the region's wrap test gives an item that is no glyph
    int maxLeft;     // pixels: how far any quad reaches left of its pen
    Fixed maxStep;   // the largest step or quad reach right of the pen
    GlyphTemplate glyph[kGlyphs];

    const GlyphTemplate &of(unsigned char c) const { return glyph[c]; }
};

// The number of tab widths a tab takes: five cells in the classic grid (the
// cell it stands in and four more), five word spaces in the other modes.
constexpr int kTabSteps = 5;

// Fills `sp` for GRIDFONT_SPACING_* `mode` at `size` pixels, with the ink of
// `data` and the cell width `cellU` in texture coordinates.
void buildSpacing(Spacing &sp, const FontData &data, int mode, int size, float cellU, float cellV);

}  // namespace gridfont

#endif
