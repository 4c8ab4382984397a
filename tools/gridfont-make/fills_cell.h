// Characters drawn to fill their cell so that neighbours join: box drawing,
// block elements, CP437's inverse bullet and circle, the integral's halves.
// Faces draw them a little past the line and the advance on purpose; in
// coverage cells that overlap is clipped at the cell's edge. (The tests of
// gridfont-make read this too.)
#ifndef GRIDFONT_MAKE_FILLS_CELL_H
#define GRIDFONT_MAKE_FILLS_CELL_H

namespace gridfont_make {

constexpr bool fillsItsCell(char32_t c) {
    return (c >= 0x2500 && c <= 0x259F) || c == 0x25D8 || c == 0x25D9 || c == 0x2320 || c == 0x2321;
}

}  // namespace gridfont_make

#endif
