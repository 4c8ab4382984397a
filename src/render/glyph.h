// One glyph as textured quads: the per-character hot path, inline so that the
// string walker reaches GL without further calls.
#ifndef GRIDFONT_GLYPH_H
#define GRIDFONT_GLYPH_H

#include "float_round.h"
#include "gl_api.h"
#include "gridfont.h"
#include "int_math.h"

namespace gridfont {

// Offsets of the style, in whole pixels whatever the size.
constexpr int kItalicSlant = 8;   // the upper edge's shift to the right under \i+
constexpr int kShadowOffset = 1;  // the shadow quad: this far right and up
constexpr int kBoldOffset = 1;    // the bold copy: this far right (the shadow follows it)

// How far drawn text reaches beyond its cells: to the right the slant and a
// shadow behind a bold copy, upwards the shadow.
constexpr int kOverhangRight = kItalicSlant + kBoldOffset + kShadowOffset;
constexpr int kOverhangTop = kShadowOffset;

// The colours of a quad's lower and upper edge. They are handed to GL by
// address, so GL takes what `font` holds right now.
struct EdgeColors {
    const Color4f *lower;
    const Color4f *upper;
};

inline EdgeColors edgeColors(int shadowPass) {
    if (shadowPass) return {&font.shadowColor, &font.shadowColor};
    return {font.gradient ? &font.gradientColor : &font.foreColor, &font.foreColor};
}

// Where one quad goes and which part of the texture it shows: from (x0, y0)
// to (x1, y1), texture columns u0..u1 and rows v0..v1. The italic slant,
// read when the quad is drawn, moves only the upper edge.
struct QuadGeometry {
    int x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

inline QuadGeometry moved(const QuadGeometry &q, int dx, int dy) {
    return {wrapAdd(q.x0, dx), wrapAdd(q.y0, dy), wrapAdd(q.x1, dx), wrapAdd(q.y1, dy), q.u0, q.v0, q.u1, q.v1};
}

// Cell `c & 0xFF` in a size x size square at (x, y).
inline QuadGeometry cellGeometry(int c, int x, int y, int size) {
    const GlyphOrigin &cell = tPoints[static_cast<unsigned>(c) & 0xFFu];
    return {x, y, wrapAdd(x, size), wrapAdd(y, size), cell.u, cell.v, rounded(cell.u + font.cellU),
            rounded(cell.v + font.cellV)};
}

// A glyph a spacing mode placed: `width` x `height` at (x, y), showing the
// texture columns du0..du1 of its cell.
inline QuadGeometry boxGeometry(int c, int x, int y, int width, int height, float du0, float du1) {
    const GlyphOrigin &cell = tPoints[static_cast<unsigned>(c) & 0xFFu];
    return {x, y, wrapAdd(x, width), wrapAdd(y, height), rounded(cell.u + du0), cell.v,
            rounded(cell.u + du1), rounded(cell.v + font.cellV)};
}

// Shadow, glyph, bold copy, in that order so the glyph covers its shadow;
// under bold the shadow moves right with the copy. `quad(geometry,
// shadowPass)` draws or queues each.
template <class Quad>
inline void glyphPasses(const QuadGeometry &g, Quad &&quad) {
    const int bold = font.bold;
    if (font.shadow) quad(moved(g, kShadowOffset + (bold ? kBoldOffset : 0), kShadowOffset), 1);
    quad(g, 0);
    if (bold) quad(moved(g, kBoldOffset, 0), 0);
}

// One quad in immediate mode.
inline void emitQuad(const QuadGeometry &q, int shadowPass) {
    const int italics = font.italics;
    const EdgeColors colors = edgeColors(shadowPass);
    glColor4fv(&colors.lower->r);
    glBegin(GL_QUADS);
    glTexCoord2f(q.u0, q.v0);
    glVertex2i(q.x0, q.y0);
    glTexCoord2f(q.u1, q.v0);
    glVertex2i(q.x1, q.y0);
    glColor4fv(&colors.upper->r);
    glTexCoord2f(q.u1, q.v1);
    glVertex2i(wrapAdd(q.x1, italics), q.y1);
    glTexCoord2f(q.u0, q.v1);
    glVertex2i(wrapAdd(q.x0, italics), q.y1);
    glEnd();
}

inline void drawQuad(int c, int x, int y, int size, int shadowPass) {
    emitQuad(cellGeometry(c, x, y, size), shadowPass);
}

inline void renderChar(int c, int x, int y, int size) { glyphPasses(cellGeometry(c, x, y, size), emitQuad); }

}  // namespace gridfont

#endif
