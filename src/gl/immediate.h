// Quads in immediate mode: the glyph calls and the unbatched walk draw
// through this, one glBegin / glEnd per quad.
#ifndef GRIDFONT_IMMEDIATE_H
#define GRIDFONT_IMMEDIATE_H

#include "base/int_math.h"
#include "gl/gl_api.h"
#include "text/quads.h"

namespace gridfont {

inline void emitQuad(const Quad &q, const EdgeColors &colors, int slant) {
    glColor4fv(&colors.lower->r);
    glBegin(GL_QUADS);
    glTexCoord2f(q.u0, q.v0);
    glVertex2i(q.x0, q.y0);
    glTexCoord2f(q.u1, q.v0);
    glVertex2i(q.x1, q.y0);
    glColor4fv(&colors.upper->r);
    glTexCoord2f(q.u1, q.v1);
    glVertex2i(wrapAdd(q.x1, slant), q.y1);
    glTexCoord2f(q.u0, q.v1);
    glVertex2i(wrapAdd(q.x0, slant), q.y1);
    glEnd();
}

// The passes of a glyph in immediate mode, its upper edges `slant` pixels
// right.
inline void emitGlyph(const Quad &q, int slant) {
    writeGlyph(passStyle(font), q, [slant](const Quad &quad, const EdgeColors &colors) __attribute__((always_inline)) {
        emitQuad(quad, colors, slant);
    });
}

// Code c's whole size x size cell at (x, y), as the glyph calls draw it.
inline Quad squareCell(int c, int x, int y, int size) {
    return squareQuad(tPoints[static_cast<unsigned>(c) & 0xFFu], font.cellU, font.cellV, x, y, size);
}

}  // namespace gridfont

#endif
