// How each code is set in the current spacing mode at the current size: the
// pen's step and the glyph's quad relative to the pen. In the classic mode
// every byte is one square cell; the other modes follow the ink found in
// the font image.
//
// Distances are 16.16 fixed-point pixels, so that positions can be rounded
// glyph by glyph without drifting along a line. Sums wrap (unsigned), as
// the pen's 32-bit integer positions do.
#ifndef GRIDFONT_SPACING_H
#define GRIDFONT_SPACING_H

#include <cstdint>

namespace gridfont {

using Fixed = uint64_t;  // 16.16 pixels, two's complement, wrapping
constexpr int kFixedBits = 16;

constexpr Fixed toFixed(int pixels) { return static_cast<Fixed>(static_cast<int64_t>(pixels)) << kFixedBits; }
// The nearest whole pixel (halves up), wrapped to 32 bits.
constexpr int roundFixed(Fixed v) {
    return static_cast<int>(static_cast<uint32_t>((v + (Fixed{1} << (kFixedBits - 1))) >> kFixedBits));
}

// One code in a spacing mode other than the classic one.
struct GlyphSetting {
    Fixed advance;    // the pen's step
    Fixed quadLeft;   // the quad's left and right edges, from the pen
    Fixed quadRight;
    int quadWidth;    // pixels, where quads do not tile: the cell's width, the same for every code
    float du0, du1;   // the quad's texture columns, from the cell's left edge
};

struct Spacing {
    bool classic;         // every byte one size x size cell, as the grid has it
    bool tiles;           // quads are the advance boxes and must meet without gap or overlap
    int size;
    Fixed cellStep;       // classic: every step
    Fixed tab;            // a tab's step
    Fixed blank;          // the room the region's wrap test gives a byte that is no glyph
    int maxLeft;          // pixels: how far any quad reaches left of its pen
    Fixed maxStep;        // the largest step or quad reach to the right of the pen
    GlyphSetting glyph[256];

    Fixed advance(unsigned char c) const { return classic ? cellStep : glyph[c].advance; }
};

// The spacing of the mode, size and font in use now: rebuilt when one of
// them has changed since the last call.
const Spacing &currentSpacing();

}  // namespace gridfont

#endif
