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

// The part of a quad the batch keeps (coverage fonts): its corners from the
// quad's lower-left corner in pixels (x, y for the lower left, lower right,
// upper right and upper left, as the quad is drawn) and its texture
// coordinates from the quad's, in the same order. 64 bytes, so that a
// table of them is indexed by a shift.
struct CutEdges {
    float xy[8];
    float uv[8];
};

struct GlyphTemplate {
    Fixed quadLeft;   // the quad's left and right edges, from the pen
    Fixed quadRight;
    int quadWidth;    // pixels, where quads do not tile: the same for every code
    float du0, du1;   // the quad's texture columns, from the cell's left edge
};

// The cuts: cut left, right, up and down; or left and right only, for
// quads whose lower and upper edge differ in colour.
constexpr int kCutBoth = 0;
constexpr int kCutSides = 1;

struct Spacing {
    bool classic;    // every byte one size x size cell, as the grid has it
    bool tiles;      // quads are the advance boxes and must meet without gap or overlap
    int size;
    Fixed tab;       // a tab's step
    Fixed blank;     // the room the region's wrap test gives an item that is no glyph
    int maxLeft;     // pixels: how far any quad reaches left of its pen
    Fixed maxStep;   // the largest step or quad reach right of the pen
    int maxWidth;    // pixels: the widest quad
    Fixed advance[kGlyphs];  // the pen's step after each code, apart for the walk
    bool clear[kGlyphs];     // the code's quad changes no pixel at all (coverage fonts)
    GlyphTemplate glyph[kGlyphs];
    CutEdges cut[2][kGlyphs];
    // The lower and upper edge of each cut as fractions of the quad's
    // height: what of the slant each takes.
    float cutSlant[2][kGlyphs][2];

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
