// Fitting a face to its cells: the size the glyphs are drawn at, the
// baseline, and where each glyph's pen origin goes in its cell.
#ifndef GRIDFONT_MAKE_CELL_FIT_H
#define GRIDFONT_MAKE_CELL_FIT_H

#include <array>
#include <string>

#include "code_pages.h"
#include "face.h"
#include "fills_cell.h"
#include "geometry.h"

namespace gridfont_make {

struct CellFit {
    FT_F26Dot6 charWidth = 0;   // FT_Set_Char_Size at 72 dpi: the em in 1/64 texel, across
    FT_F26Dot6 charHeight = 0;  // and up
    FT_Pos baseline = 0;        // 1/64 texel above the cell's bottom edge
    std::array<FT_Pos, 256> pen{};      // 1/64 texel from the cell's left edge to the glyph's pen origin
    std::array<FT_Pos, 256> advance{};  // unhinted, 1/64 texel
};

// What fitting needs to know of the font.
struct FitRequest {
    FT_Face face = nullptr;
    const std::array<FT_UInt, 256> *glyphs = nullptr;
    const CodePageTable *table = nullptr;
    Geometry geometry;
    int spread = 0;  // texels of distance field each glyph needs around its ink; 0 for coverage
};

// The line fills the cell's height, and for a monospaced face the advance
// fills its width; the em shrinks only as far as some glyph's ink (with
// its field) would otherwise leave its cell. Sets the face's size to the
// result. False with a message when FreeType cannot scale the face.
bool fitCells(const FitRequest &request, CellFit &fit, std::string &error);

}  // namespace gridfont_make

#endif
