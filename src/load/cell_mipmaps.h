// Mipmap levels of a grid font, built cell by cell: a level of text drawn
// smaller than its cells must not show texels of the neighbouring glyphs.
//
// The input is the image as the loader uploads it: upright (first row in
// memory is the picture's bottom row), GL component order, 1 (alpha / grey),
// 3 (RGB) or 4 (RGBA) bytes a texel, tightly packed, width and height powers
// of two up to 512, holding rows x cols equal cells. Levels 1, 2, ... are
// written one after the other into one buffer the caller provides, each
// tightly packed (GL_UNPACK_ALIGNMENT 1), so that level i can be handed to
// glTexImage2D(GL_TEXTURE_2D, i, ...) as it stands. Nothing is allocated.
//
// How far the chain goes is the caller's choice:
//   kCells     down to the level where a cell is one texel wide or high
//              (log2 of the smaller cell side levels after level 0: 5 for
//              32 x 32 cells, 3 for 8 x 16). Every texel of these levels
//              averages texels of one cell only. Drawing needs
//              GL_TEXTURE_MAX_LEVEL (GL 1.2) set to cellLevels, or GL would
//              call the texture incomplete.
//   kComplete  on to 1 x 1, as GL 1.1 needs for a complete texture. The
//              levels past cellLevels average several cells together: a
//              texel there is a blend of neighbouring glyphs.
#ifndef GRIDFONT_LOAD_CELL_MIPMAPS_H
#define GRIDFONT_LOAD_CELL_MIPMAPS_H

#include <cstddef>

namespace gridfont {

// 512 x 512 down to 1 x 1.
constexpr int kMaxMipLevels = 9;

enum class MipChain { kCells, kComplete };

enum class MipStatus {
    kOk,
    kBadGeometry,     // size, depth or grid outside what is described above
    kNoPixels,        // a null image or buffer where there is something to read or write
    kBufferTooSmall,  // fewer bytes than cellMipmapBytes
    kOverlap,         // the buffer overlaps the image
};

struct MipGeometry {
    int width = 0;   // texels of level 0
    int height = 0;
    int bpp = 0;     // bytes a texel: 1, 3 or 4
    int rows = 0;    // cells in a column of the grid
    int cols = 0;    // cells in a row of the grid
};

struct MipLevel {
    int width;
    int height;
    std::size_t offset;  // from the start of the buffer
    std::size_t bytes;
};

struct MipPlan {
    int levels = 0;      // levels after level 0 that are built (GL levels 1 .. levels)
    int cellLevels = 0;  // of those, the ones whose texels stay within one cell
    std::size_t totalBytes = 0;
    MipLevel level[kMaxMipLevels] = {};  // level[i] is GL level i + 1
};

// The levels `chain` asks for, their sizes and places in the buffer; plan is
// left empty unless the result is kOk.
MipStatus planCellMipmaps(const MipGeometry &geometry, MipChain chain, MipPlan &plan);

// The bytes the buffer needs for those levels; 0 for bad geometry (and for
// images whose cells are one texel already, which have no level to build).
std::size_t cellMipmapBytes(const MipGeometry &geometry, MipChain chain);

// Builds the levels from `level0` (width * height * bpp bytes) into `out`.
// Each level is a 2 x 2 box filter of the one before (2 x 1 or 1 x 2 once
// the image is one texel high or wide), rounded to nearest. Grey, RGB and
// alpha are plain averages; in RGBA the colour is weighted by alpha, so that
// the colour of transparent texels does not darken or tint the edges of the
// ink (where all four are transparent it is their plain average). On any
// result but kOk, `out` is untouched.
MipStatus buildCellMipmaps(const MipGeometry &geometry, const unsigned char *level0, MipChain chain,
                           unsigned char *out, std::size_t outBytes);

}  // namespace gridfont

#endif
