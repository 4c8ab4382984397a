// Drawing a text in immediate mode: the walk's glyphs straight to GL.
#ifndef GRIDFONT_DRAW_TEXT_H
#define GRIDFONT_DRAW_TEXT_H

#include "text/layout.h"

namespace gridfont {

// The glyphs of `text` laid out with `L`, drawn under the current
// projection, texture and scissor box; markup changes the style in `font`
// as it passes.
void drawLayout(const char *text, const LayoutParams &L);

// The box, then the glyphs: `text` from pen (x, y) relative to `viewport`
// (x, y, width, height in window pixels; null: the window's origin and no
// right limit).
void walkString(const char *text, int x, int y, const int viewport[4]);

}  // namespace gridfont

#endif
