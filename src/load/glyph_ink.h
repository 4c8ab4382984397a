// Where the ink of each glyph lies in its cell, found in the image as it is
// loaded. Spacing modes other than the classic square cell lay text out by it.
#ifndef GRIDFONT_GLYPH_INK_H
#define GRIDFONT_GLYPH_INK_H

#include <cstdint>

namespace gridfont {

// A texel is ink when its coverage (alpha or grey), or for a font without
// coverage its largest channel difference from the background, is above
// this: faint anti-aliasing fringes and noise stay below it.
constexpr int kInkThreshold = 64;

// Inked texel columns of one cell, counted from the cell's left edge; left >
// right when the cell holds no ink.
struct GlyphInk {
    int16_t left;
    int16_t right;
    bool empty() const { return left > right; }
    int width() const { return empty() ? 0 : right - left + 1; }
};

struct FontInk {
    int cellWidth;          // texels; 0 when unknown: no font yet, or cells under a texel
    int cellHeight;
    bool opaqueBackground;  // empty texels paint: the image has no coverage to tell them apart
    GlyphInk glyph[256];
    // Coverage 0 in the cell and in the ring of texels around it that linear
    // filtering reaches (wrapping as GL_REPEAT does): a quad of this cell
    // changes no pixel under the text state's blending. Never set for a
    // font whose background paints.
    bool clear[256];
    // For a font whose background is transparent: the columns, from -1 (the
    // ring left of the cell) to the cell width (the ring right of it), where
    // the cell and its ring have any coverage at all (above 0, not the
    // threshold). Outside them, and a texel's filter reach beyond, a quad of
    // the cell changes no pixel.
    GlyphInk cover[256];
    // The same for rows, counted from the cell's bottom: from -1 (the ring
    // below) to the cell height (the ring above).
    GlyphInk coverRows[256];
    // The part of a cell's quad that can change a pixel, as fractions of its
    // width and height: the cover with the one texel that linear filtering
    // reaches from a pixel's centre. {0, 1, 0, 1} is the whole cell.
    struct Cut {
        float left, right, bottom, top;
    };
    Cut cut[256];
};

// The ink of the font in use, and a count that moves on with every change.
const FontInk &currentInk();
unsigned inkGeneration();
void setCurrentInk(const FontInk &ink);

// After the image is upright (first row the picture's bottom): the rows just
// above and below each cell (as GL_REPEAT wraps them) join its cover, a cell
// with no cover at all is clear, and the cover's rows and the cut are found.
void finishInk(const unsigned char *data, int width, int height, int bpp, int cols, FontInk &ink);

// For an image just read (`data` holds its rows as stored; `bpp` 1, 3 or 4):
// exchanges blue and red where there are colours and finds the ink of every
// cell of a rows x cols grid. topDown and rightToLeft say how the stored rows
// and columns lie in the picture, whose top-left cell is code 0.
void convertAndFindInk(unsigned char *data, int width, int height, int bpp, bool topDown, bool rightToLeft,
                       int rows, int cols, FontInk &ink);

}  // namespace gridfont

#endif
