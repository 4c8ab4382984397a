// Scissor boxes. Positions wrap as 32-bit integers; widths and heights
// saturate at the int range rather than wrapping negative, which GL would
// reject and leave a stale box in force.
#ifndef GRIDFONT_SCISSOR_H
#define GRIDFONT_SCISSOR_H

#include "gl_api.h"
#include "gridfont.h"
#include "int_math.h"

namespace gridfont {

// The cells of a string drawn at (x, y): `length` cells per line times
// tabFactor, newlines + 1 lines reaching down from the first; `extraW` and
// `extraH` widen it to the right and upwards.
inline void scissorCells(int x, int y, int tabFactor, int newlines, int size, int length,
                         int extraW, int extraH) {
    const int bottom = wrapSub(y, wrapMul(size, newlines));
    const int width = satAdd(satMul(satMul(length, size), tabFactor), extraW);
    const int height = satAdd(satMul(size, satAdd(newlines, 1)), extraH);
    glScissor(x, bottom, width, height);
}

}  // namespace gridfont

#endif
