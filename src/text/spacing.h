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

// Pair kerning as the walk asks for it: from the font's metrics (the face's
// pairs) or, without them, from the shapes of the glyphs' sides.
struct SpacingKerning {
    bool on = false;
    const FontKerning *pairs = nullptr;  // the face's, when the font has metrics
    int64_t perUnit = 0;                 // 16.16 pixels per 1/64 texel
    // From the image: how far each glyph's right side lies inside its ink
    // box band by band, and its left side with each band widened by one
    // band each way, in texels (kNoInk where a band holds no ink); a pair
    // closes by half the smallest sum, at most `cap` texels.
    static constexpr uint16_t kNoInk = 0x7FFF;
    int bands = 0;
    uint16_t insetRight[kGlyphs][kBands];
    uint16_t insetLeft[kGlyphs][kBands];
    int cap = 0;
    int64_t perTexel = 0;                // 16.16 pixels per texel
};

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
    SpacingKerning kerning;

    const GlyphTemplate &of(unsigned char c) const { return glyph[c]; }
    // The adjustment of the pen between codes a and b (0 unless kerning).
    // Pairs the face does not kern are answered here, the rest below.
    Fixed kern(unsigned char a, unsigned char b) const {
        const SpacingKerning &k = kerning;
        if (!k.on) return Fixed{};
        if (k.pairs != nullptr && (k.pairs->pairsOf[a][b / 32] >> (b % 32) & 1u) == 0) return Fixed{};
        return kernPair(a, b);
    }
    Fixed kernPair(unsigned char a, unsigned char b) const;
    // The slant of an upper edge for the style's italics: as it is in the
    // classic grid; elsewhere it follows the size (size / 4 for the
    // markup's 8).
    int slant(int italics) const;
};

// The number of tab widths a tab takes: five cells in the classic grid (the
// cell it stands in and four more), five word spaces in the other modes.
constexpr int kTabSteps = 5;

// Fills `sp` for GRIDFONT_SPACING_* `mode` at `size` pixels, from what
// `data` knows of the font, with the cell `cellU` x `cellV` in texture
// coordinates; `kerning` turns pair kerning on (PROPORTIONAL only).
void buildSpacing(Spacing &sp, const FontData &data, int mode, int size, float cellU, float cellV, bool kerning);

}  // namespace gridfont

#endif
