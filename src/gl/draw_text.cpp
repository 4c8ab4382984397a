/*
 * Lays out a text and draws its glyphs at once in immediate mode. walkString sets the scissor box
 * from the counted text, then drawLayout picks a sink by whether the field pass is active, and
 * layoutText feeds that sink glyphs and markup. Both sinks read the style from the global font,
 * which markup changes, so a token affects the glyphs after it.
 */
#include "gl/draw_text.h"

#include "gl/field_pass.h"
#include "gl/gl_api.h"
#include "gl/immediate.h"
#include "gridfont.h"
#include "state/library.h"
#include "state/style.h"
#include "text/quads.h"
#include "text/text_box.h"

namespace gridfont {
namespace {

struct ImmediateSink {
    const Spacing &sp;
    const float cellV;

    __attribute__((always_inline)) void glyph(unsigned char code, Fixed pen, int y) {
        emitGlyph(placedQuad(sp, sp.of(code), tPoints[code], cellV, pen, y), sp.slant(font.italics));
    }
    void markup(const Markup &m) { applyMarkup(m); }
};

// A distance field: one quad a pass, bold by the alpha test's reference.
struct FieldSink {
    const Spacing &sp;
    const float cellV;
    const FontField &field;
    FieldPass &pass;

    __attribute__((always_inline)) void glyph(unsigned char code, Fixed pen, int y) {
        const Quad q = placedQuad(sp, sp.of(code), tPoints[code], cellV, pen, y);
        const int slant = sp.slant(font.italics);
        const FieldStyle style = fieldStyle(font, field);
        writeGlyph(style.passes, q, [&](const Quad &quad, const EdgeColors &colors) __attribute__((always_inline)) {
            // GL allows no alpha test or blend change between glBegin and glEnd, so both are set
            // before emitQuad opens the quad.
            fieldQuad(pass, style.ref, alphaOf(colors));
            emitQuad(quad, colors, slant);
        });
    }
    void markup(const Markup &m) { applyMarkup(m); }
};

}  // namespace

void drawLayout(const char *text, const LayoutParams &L) {
    Library &lib = library();
    // The pass, not the font, decides here, so it must already match the current font.
    if (lib.field.active) {
        FieldSink sink{*L.spacing, font.cellV, fontData().field, lib.field};
        layoutText(text, L, sink);
        return;
    }
    ImmediateSink sink{*L.spacing, font.cellV};
    layoutText(text, L, sink);
}

void walkString(const char *text, int x, int y, const int viewport[4]) {
    const int originX = viewport != nullptr ? viewport[0] : 0;
    const int originY = viewport != nullptr ? viewport[1] : 0;
    // The pen starts at the viewport's origin, so the right limit is its width.
    const LayoutParams L = layoutParams(x, y, viewport != nullptr, viewport != nullptr ? viewport[2] : 0);
    const Box box = textBox(countText(text), L, originX, originY);
    // GL refuses a negative width or height and keeps the box in force, which then clips the
    // glyphs.
    glScissor(box.x, box.y, box.width, box.height);
    drawLayout(text, L);
}

}  // namespace gridfont
