// The one quad writer: a placed glyph becomes its shadow, glyph and bold
// quads, from the glyph's template and the style in a FontState. The quads
// go to an output, which draws them in immediate mode or queues them for
// the batch; nothing here knows which.
#ifndef GRIDFONT_QUADS_H
#define GRIDFONT_QUADS_H

#include "base/fixed.h"
#include "base/float_round.h"
#include "base/int_math.h"
#include "gridfont.h"
#include "text/markup.h"
#include "text/spacing.h"

namespace gridfont {

// Offsets of the style, in whole pixels whatever the size.
constexpr int kShadowOffset = 1;  // the shadow quad: this far right and up
constexpr int kBoldOffset = 1;    // the bold copy: this far right (the shadow follows it)

// How far drawn text reaches beyond its cells: to the right the slant and a
// shadow behind a bold copy, upwards the shadow.
constexpr int kOverhangRight = kItalicSlant + kBoldOffset + kShadowOffset;
constexpr int kOverhangTop = kShadowOffset;

// One quad: from (x0, y0) to (x1, y1), texture columns u0..u1 and rows
// v0..v1; the upper edge is shifted right by `slant`.
struct Quad {
    int x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// A quad by its lower-left corner alone, for quads whose other corners come
// from a template (the batch's cut quads).
struct Corner {
    int x0, y0;
    float u0, v0;
};

__attribute__((always_inline)) inline Quad moved(const Quad &q, int dx, int dy) {
    return {wrapAdd(q.x0, dx), wrapAdd(q.y0, dy), wrapAdd(q.x1, dx), wrapAdd(q.y1, dy), q.u0, q.v0, q.u1, q.v1};
}
__attribute__((always_inline)) inline Corner moved(const Corner &q, int dx, int dy) {
    return {wrapAdd(q.x0, dx), wrapAdd(q.y0, dy), q.u0, q.v0};
}

// The colours of a quad's lower and upper edge, by address into the style,
// so that GL takes what the record holds right now.
struct EdgeColors {
    const Color4f *lower;
    const Color4f *upper;
};

inline EdgeColors glyphColors(const FontState &style) {
    return {style.gradient ? &style.gradientColor : &style.foreColor, &style.foreColor};
}
inline EdgeColors shadowColors(const FontState &style) { return {&style.shadowColor, &style.shadowColor}; }

// What decides a glyph's passes, read from the style; only markup changes
// it while a string is laid out.
struct PassStyle {
    bool shadow;
    bool bold;
    EdgeColors glyph;
    EdgeColors shadowed;
};

inline PassStyle passStyle(const FontState &style) {
    return {style.shadow != 0, style.bold != 0, glyphColors(style), shadowColors(style)};
}

// A cell `size` pixels square at (x, y), the whole cell whose origin is
// `cell` (cellU x cellV of the texture).
__attribute__((always_inline)) inline Quad squareQuad(const GlyphOrigin &cell, float cellU, float cellV, int x, int y, int size) {
    return {x, y, wrapAdd(x, size), wrapAdd(y, size), cell.u, cell.v, rounded(cell.u + cellU), rounded(cell.v + cellV)};
}

// Where the glyph's quad starts with its pen at `pen`.
__attribute__((always_inline)) inline int quadLeft(const Spacing &sp, const GlyphTemplate &t, Fixed pen) {
    return sp.classic ? pen.round() : (pen + t.quadLeft).round();
}

// The glyph's quad with its pen at `pen` on the line whose bottom is `y`:
// `width` x size pixels showing the texture columns du0..du1 of its cell.
__attribute__((always_inline)) inline Quad placedQuad(const Spacing &sp, const GlyphTemplate &t,
                                                      const GlyphOrigin &cell, float cellV, Fixed pen, int y) {
    const int x = quadLeft(sp, t, pen);
    if (sp.classic) return squareQuad(cell, t.du1, cellV, x, y, sp.size);
    // Quads that tile share their rounded edges; whole cells keep one width.
    const int width = sp.tiles ? wrapSub((pen + t.quadRight).round(), x) : t.quadWidth;
    return {x, y, wrapAdd(x, width), wrapAdd(y, sp.size), rounded(cell.u + t.du0), cell.v, rounded(cell.u + t.du1),
            rounded(cell.v + cellV)};
}

// ... and by its lower-left corner.
__attribute__((always_inline)) inline Corner placedCorner(const Spacing &sp, const GlyphTemplate &t,
                                                          const GlyphOrigin &cell, Fixed pen, int y) {
    return {quadLeft(sp, t, pen), y, sp.classic ? cell.u : rounded(cell.u + t.du0), cell.v};
}

// Shadow, glyph, bold copy, in that order so the glyph covers its shadow;
// under bold the shadow moves right with the copy. `out(quad, colors)`
// draws or queues each.
template <class Q, class Out>
__attribute__((always_inline)) inline void writeGlyph(const PassStyle &style, const Q &q, Out &&out) {
    if (style.shadow) out(moved(q, kShadowOffset + (style.bold ? kBoldOffset : 0), kShadowOffset), style.shadowed);
    out(q, style.glyph);
    if (style.bold) out(moved(q, kBoldOffset, 0), style.glyph);
}

}  // namespace gridfont

#endif
