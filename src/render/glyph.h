// One glyph as textured quads: the per-character hot path, inline so that the
// string walker reaches GL without further calls.
#ifndef GRIDFONT_GLYPH_H
#define GRIDFONT_GLYPH_H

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

// One quad from (x0, y0) to (x1, y1) showing texture columns u0..u1 and rows
// v0..v1. The italic slant moves only the upper edge.
inline void emitQuad(int x0, int y0, int x1, int y1, float u0, float v0, float u1, float v1, int shadowPass) {
    const int italics = font.italics;
    const EdgeColors colors = edgeColors(shadowPass);
    glColor4fv(&colors.lower->r);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2i(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2i(x1, y0);
    glColor4fv(&colors.upper->r);
    glTexCoord2f(u1, v1);
    glVertex2i(wrapAdd(x1, italics), y1);
    glTexCoord2f(u0, v1);
    glVertex2i(wrapAdd(x0, italics), y1);
    glEnd();
}

// One quad showing cell `c & 0xFF` in a size x size square at (x, y).
inline void drawQuad(int c, int x, int y, int size, int shadowPass) {
    const GlyphOrigin &cell = tPoints[static_cast<unsigned>(c) & 0xFFu];
    emitQuad(x, y, wrapAdd(x, size), wrapAdd(y, size), cell.u, cell.v, cell.u + font.cellU, cell.v + font.cellV,
             shadowPass);
}

// Shadow, glyph, bold copy, drawn in that order so the glyph covers its
// shadow; under bold the shadow moves right with the copy.
template <class Quad>
inline void drawPasses(int x, int y, Quad &&quad) {
    const int bold = font.bold;
    if (font.shadow) quad(wrapAdd(x, kShadowOffset + (bold ? kBoldOffset : 0)), wrapAdd(y, kShadowOffset), 1);
    quad(x, y, 0);
    if (bold) quad(wrapAdd(x, kBoldOffset), y, 0);
}

inline void renderChar(int c, int x, int y, int size) {
    drawPasses(x, y, [&](int qx, int qy, int shadowPass) { drawQuad(c, qx, qy, size, shadowPass); });
}

// A glyph as a spacing mode placed it: `width` x `height` at (x, y), showing
// the texture columns du0..du1 of its cell.
inline void renderBox(int c, int x, int y, int width, int height, float du0, float du1) {
    const GlyphOrigin &cell = tPoints[static_cast<unsigned>(c) & 0xFFu];
    const float u0 = cell.u + du0;
    const float u1 = cell.u + du1;
    const float v1 = cell.v + font.cellV;
    drawPasses(x, y, [&](int qx, int qy, int shadowPass) {
        emitQuad(qx, qy, wrapAdd(qx, width), wrapAdd(qy, height), u0, cell.v, u1, v1, shadowPass);
    });
}

}  // namespace gridfont

#endif
