// The shape of a font image: the cell size and the grid of 256 cells, with
// the checks that keep the image one the loader accepts (each side a power
// of two from 2 to 512).
#ifndef GRIDFONT_MAKE_GEOMETRY_H
#define GRIDFONT_MAKE_GEOMETRY_H

#include <string>

namespace gridfont_make {

struct Geometry {
    int cellWidth = 0;
    int cellHeight = 0;
    int rows = 0;
    int cols = 0;
};

// Empty when `n` can be one side of a cell (a power of two from 1 to 512),
// otherwise why not; `what` names the side in the message.
std::string checkCellSide(long long n, const char *what);

// Completes `g`, whose cell size is set. A grid given (rows and cols set)
// must hold 256 cells and give an image the loader accepts; one to
// `choose` is 16 x 16 when that fits, otherwise the grid with the most
// nearly square image that fits. Empty on success, otherwise why not.
std::string resolveGrid(Geometry &g, bool choose);

// The cell width for a monospaced face: the power of two nearest (by ratio)
// to the height times advance / line, so the glyphs are stretched as little
// as possible to fill the cell.
int monospacedCellWidth(int cellHeight, long advance, long line);

}  // namespace gridfont_make

#endif
