// Kept faces: fonts a program keeps to switch between without loading them
// again. Each holds what makes a font: the fields of `font` that describe
// it, the glyph map, texFormat, and the library's slot (its data and
// templates), in a block of its own made at the keep.
#ifndef GRIDFONT_FACES_H
#define GRIDFONT_FACES_H

#include "state/library.h"

namespace gridfont {

constexpr int kMaxFaces = 32;

// The font in use kept as a new face: its handle (positive), or 0 when
// there is none (font.texture 0), the table is full or there is no memory
// for it.
int keepFace();
// The face becomes the font in use; false for a handle not kept.
bool useFace(int handle);
// The face is forgotten; the font in use stays usable if it was that face.
void forgetFace(int handle);

}  // namespace gridfont

#endif
