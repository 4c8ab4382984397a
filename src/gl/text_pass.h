// The GL state of drawing text, owned in one place: saving the host's state
// and setting the text state, putting it back, and a draw's pixel
// projection and texture.
#ifndef GRIDFONT_TEXT_PASS_H
#define GRIDFONT_TEXT_PASS_H

#include "gl/gl_api.h"
#include "state/library.h"

namespace gridfont {

// The modes of fontSetModes.
constexpr int kModesSaveAndSet = 1;  // save the host's state, set the text state
constexpr int kModesRestore = 2;     // put back what the save changed

// Saves into `slot` what the text state changes, and sets it: polygons
// filled, 2-D texturing, scissor test and blending (SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA) on, depth test and lighting off.
void saveAndSetTextState(SavedModes &slot);
// Puts back what the save into `slot` changed, the blend function and the
// matrix mode; nothing before the first save.
void restoreHostState(const SavedModes &slot);

// A draw: the text state in the drawing calls' own slot, then a projection
// of one unit per pixel with the origin at the lower-left corner of
// `viewport` (x, y, width, height), an identity model-view, and the font
// texture bound; for a distance-field font the field's state too.
// endTextPass pops both matrices and restores the host's state; the texture
// binding stays.
void beginTextPass(const GLint viewport[4]);
void endTextPass();

}  // namespace gridfont

#endif
