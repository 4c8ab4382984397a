// One glyph as textured quads: the per-character hot path, inline so that the
// string walker reaches GL without further calls.
#ifndef GRIDFONT_GLYPH_H
#define GRIDFONT_GLYPH_H

#include "float_round.h"
#include "gl_api.h"
#include "gridfont.h"
#include "int_math.h"

namespace gridfont {

// One quad showing cell `c & 0xFF` in a size x size square at (x, y). The
// italic slant moves only the upper edge; the colours are handed to GL by
// address, so GL takes what `font` holds right now.
inline void drawQuad(int c, int x, int y, int size, int shadowPass) {
    const GlyphOrigin &cell = tPoints[static_cast<unsigned>(c) & 0xFFu];
    const float u0 = cell.u;
    const float v0 = cell.v;
    const float u1 = rounded(u0 + font.cellU);
    const float v1 = rounded(v0 + font.cellV);
    const int italics = font.italics;

    const Color4f *lower = &font.foreColor;
    const Color4f *upper = &font.foreColor;
    if (shadowPass) {
        lower = upper = &font.shadowColor;
    } else if (font.gradient) {
        lower = &font.gradientColor;
    }

    const int right = wrapAdd(x, size);
    const int top = wrapAdd(y, size);
    glColor4fv(&lower->r);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2i(x, y);
    glTexCoord2f(u1, v0);
    glVertex2i(right, y);
    glColor4fv(&upper->r);
    glTexCoord2f(u1, v1);
    glVertex2i(wrapAdd(right, italics), top);
    glTexCoord2f(u0, v1);
    glVertex2i(wrapAdd(x, italics), top);
    glEnd();
}

// Shadow (1 px right and up, 2 px right under bold), glyph, bold copy (1 px
// right), drawn in that order so the glyph covers its shadow.
inline void renderChar(int c, int x, int y, int size) {
    const int bold = font.bold;
    if (font.shadow) drawQuad(c, wrapAdd(x, bold ? 2 : 1), wrapAdd(y, 1), size, 1);
    drawQuad(c, x, y, size, 0);
    if (bold) drawQuad(c, wrapAdd(x, 1), y, size, 0);
}

}  // namespace gridfont

#endif
