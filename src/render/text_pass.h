// The GL state of drawing text, owned in one place. fontSetModes exposes
// the save/set and restore halves; a draw wraps them with its pixel
// projection and the font texture.
#ifndef GRIDFONT_TEXT_PASS_H
#define GRIDFONT_TEXT_PASS_H

#include "gl_api.h"

namespace gridfont {

// The modes of fontSetModes.
constexpr int kModesSaveAndSet = 1;  // save the host's state, set the text state
constexpr int kModesRestore = 2;     // put back what the save changed

// Saves the host's state and sets the text state: polygons filled, 2-D
// texturing, scissor test and blending (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) on,
// depth test and lighting off. One saved record for the process.
void saveAndSetTextState();
// Puts back what the last save changed, the blend function and the matrix
// mode; does nothing before the first save.
void restoreHostState();

// A draw: the text state, then a projection of one unit per pixel with the
// origin at the lower-left corner of `viewport` (x, y, width, height), an
// identity model-view, and the font texture bound. endTextPass pops both
// matrices and restores the host's state; the texture binding stays.
void beginTextPass(const GLint viewport[4]);
void endTextPass();

}  // namespace gridfont

#endif
