// What the library knows of the loaded font beyond `font` and `tPoints`:
// where each glyph's ink lies in its cell, found in the image at the load.
// The spacing modes lay text out by it, and the batch leaves out the parts
// of a quad that cannot change a pixel.
#ifndef GRIDFONT_FONT_DATA_H
#define GRIDFONT_FONT_DATA_H

#include <cstdint>

namespace gridfont {

constexpr int kGlyphs = 256;

// A texel is ink when its coverage (alpha or grey), or for a font without
// coverage its largest channel difference from the background, is above
// this: faint anti-aliasing fringes and noise stay below it.
constexpr int kInkThreshold = 64;

// A span of texel columns (or rows) of one cell, counted from the cell's
// left (or bottom) edge; first > last when it is empty.
struct Span {
    int16_t first;
    int16_t last;
    static constexpr Span none() { return {INT16_MAX, -1}; }
    bool empty() const { return first > last; }
    int width() const { return empty() ? 0 : last - first + 1; }
    void join(int a, int b) {
        if (a < first) first = static_cast<int16_t>(a);
        if (b > last) last = static_cast<int16_t>(b);
    }
};

// The part of a cell's quad that can change a pixel, as fractions of its
// width and height; {0, 1, 0, 1} is the whole cell.
struct CellCut {
    float left, right, bottom, top;
    bool whole() const { return left == 0.0f && right == 1.0f && bottom == 0.0f && top == 1.0f; }
};

struct FontInk {
    int cellWidth = 0;   // texels; 0 when unknown: no font yet, or cells under a texel
    int cellHeight = 0;
    bool opaqueBackground = false;  // empty texels paint: the image has no coverage to tell them apart
    // The baseline the image shows, in 1/64 texel above a cell's bottom
    // edge: where most of the capitals and digits stand (0 when none of
    // them has ink).
    int32_t baseline = 0;
    Span ink[kGlyphs];              // inked columns
    // For a font whose background is transparent: a quad of this cell
    // changes no pixel under the text state's blending (coverage 0 in the
    // cell and the ring of texels around it that linear filtering reaches,
    // wrapping as GL_REPEAT does).
    bool clear[kGlyphs];
    // ... and only this part of it can: the columns and rows, the ring
    // included, with any coverage, widened by the texel filtering reaches.
    CellCut cut[kGlyphs];
};

// The rows of a cell in bands, top to bottom, for the shape of each glyph's
// sides: kBands bands, or one a row in cells of fewer rows.
constexpr int kBands = 16;

// Each glyph's ink band by band: its first and last inked column in each
// band (first > last where a band holds no ink). Text without metrics is
// spaced and kerned by these.
struct FontProfiles {
    int bands = 0;  // kBands, or the cell height if that is less; 0 when unknown
    int16_t left[kGlyphs][kBands];
    int16_t right[kGlyphs][kBands];
};

// What the font's metrics block says, in 1/64 texel (see
// src/load/metrics_format.h).
struct FontMetrics {
    bool present = false;
    bool monospace = false;
    uint8_t imageKind = 0;   // metrics_format::ImageKind
    uint8_t fieldEdge = 0;   // distance fields: the texel value on the outline
    int32_t fieldSpread = 0;
    int32_t baseline = 0;    // above the cell's bottom edge
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t em = 0;
    int32_t advance[kGlyphs];
    int32_t left[kGlyphs];   // the cell's left edge from the pen
    bool hasGlyph[kGlyphs];
};

// The face's pair kerning, sorted by left then right code: the pairs of
// left code c are [firstOf[c], firstOf[c + 1]), and bit r of pairsOf[c]
// says whether (c, r) is one of them (most pairs are not: the bit answers
// them at once).
constexpr int kMaxKerningPairs = 8192;
struct FontKerning {
    int count = 0;
    uint16_t firstOf[kGlyphs + 1];
    uint32_t pairsOf[kGlyphs][kGlyphs / 32];
    uint8_t right[kMaxKerningPairs];
    int16_t value[kMaxKerningPairs];  // 1/64 texel
};

// A distance-field font (an 8-bit image whose metrics block says its texels
// are distances from the outline) is drawn with the alpha test: fragments
// whose field reaches the reference are the glyph.
struct FontField {
    bool on = false;
    float edge = 0.0f;  // the reference on the outline
    float bold = 0.0f;  // a lower one for bold: the outline grown by kFieldBoldEm a side
};
constexpr float kFieldBoldEm = 0.036f;

// Everything a load finds out about a font, and how its texture was made.
struct FontData {
    FontInk ink;
    FontProfiles profiles;
    FontMetrics metrics;
    FontKerning kerning;
    FontField field;
    uint32_t texture = 0;  // the texture the load made
    int mipLevels = 0;     // its levels after level 0, each cell filtered on its own
};

}  // namespace gridfont

#endif
