// Distance-field fonts in the text pass: the alpha test at the field's
// outline (lower for bold), the text's alpha applied per draw.
#ifndef GRIDFONT_FIELD_PASS_H
#define GRIDFONT_FIELD_PASS_H

#include "state/library.h"
#include "text/quads.h"

namespace gridfont {

// Saves what the field's drawing changes of the host's state and sets it
// up; a pass already drawing a field is left as it is.
void beginField(FieldPass &p);
// Puts the host's state back (and the text state's blend function, for the
// text pass's own restore or for coverage text after it).
void endField(FieldPass &p);

// Sets the reference and the alpha for the quads that follow.
void setField(FieldPass &p, float ref, float alpha);
__attribute__((always_inline)) inline void fieldQuad(FieldPass &p, float ref, float alpha) {
    if (ref != p.ref || alpha != p.alpha) setField(p, ref, alpha);
}

// The alpha of a quad: one value per quad, its edges' mean, within [0, 1]
// as GL takes colours (anything else, NaN too, counts as 0).
__attribute__((always_inline)) inline float alphaOf(const EdgeColors &c) {
    const float a = c.lower->a == c.upper->a ? c.lower->a : 0.5f * (c.lower->a + c.upper->a);
    return a >= 1.0f ? 1.0f : a > 0.0f ? a : 0.0f;
}

// The alpha test's reference for a glyph of the style: bold lowers it.
__attribute__((always_inline)) inline float fieldRef(const FontField &f, bool bold) { return bold ? f.bold : f.edge; }

// A glyph's passes in a distance field: the shadow and the glyph, no bold
// copy (bold lowers the reference instead), and the reference.
struct FieldStyle {
    PassStyle passes;
    float ref;
};
__attribute__((always_inline)) inline FieldStyle fieldStyle(const FontState &style, const FontField &f) {
    PassStyle passes = passStyle(style);
    const float ref = fieldRef(f, passes.bold);
    passes.bold = false;
    return {passes, ref};
}

}  // namespace gridfont

#endif
