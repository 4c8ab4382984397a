// The batch scope. The first string sets the text pass up once; every
// string's quads go into the queue and are drawn in as few draws as the
// scissor boxes allow.
#include "gl/batch.h"

#include <cstring>

#include "gl/batch_backend.h"
#include "gl/draw_text.h"
#include "gl/gl_api.h"
#include "gl/text_pass.h"
#include "gridfont.h"
#include "state/style.h"
#include "text/layout.h"
#include "text/quads.h"

namespace gridfont {
namespace {

bool sameColour(const Color4f &a, const Color4f &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether every quad of the style has the fore colour on both edges, and
// whether a glyph's two edges have one colour.
bool oneColour(const FontState &s) {
    return !(s.shadow && !sameColour(s.shadowColor, s.foreColor)) && !(s.gradient && !sameColour(s.gradientColor, s.foreColor));
}
bool upright(const FontState &s) { return !s.gradient || sameColour(s.gradientColor, s.foreColor); }

// The layout's glyphs into the queue.
struct QueueSink {
    BatchState &b;
    const Spacing &sp;
    const float cellV;
    const bool cut;
    bool uprightQuads;

    void glyph(unsigned char code, Fixed pen, int y) {
        const GlyphTemplate &t = sp.of(code);
        const Quad base = placedQuad(sp, t, tPoints[code], cellV, pen, y);
        // The last glyph's colour and corner, as immediate mode leaves them.
        std::memcpy(b.lastColour, &font.foreColor, sizeof b.lastColour);
        b.lastTexCoord[0] = base.u0;
        b.lastTexCoord[1] = base.v1;
        b.glyphsSince = true;
        if (cut && t.clear) return;
        BatchQueue &q = b.queue;
        if (!q.roomForGlyph()) {
            // Full: what the string has so far goes with the rest, under its
            // own box; the rest of it starts the next queue.
            q.closeString(false);
            drawQueued(b);
        }
        const int slant = font.italics;
        const int bold = font.bold ? kBoldOffset : 0;
        q.extend(base, slant, bold + (font.shadow ? kShadowOffset + bold : 0), font.shadow ? kShadowOffset : 0);
        const bool up = uprightQuads;
        writeGlyph(font, base, [&](const Quad &quad, const EdgeColours &colours) { q.quad(quad, t, slant, colours, up); });
    }

    void markup(const Markup &m) {
        applyMarkup(m);
        if (m.effect != Markup::kColour) return;
        if (oneColour(font)) {
            b.queue.recolour(font.foreColor);
        } else if (b.queue.uniform()) {
            b.queue.becomeMixed();
        }
        uprightQuads = upright(font);
    }
};

}  // namespace

bool batchOpen() { return library().batch.open; }

void beginBatch() {
    BatchState &b = library().batch;
    if (b.open) return;
    b.open = true;
    b.started = false;
    b.stringsSince = b.glyphsSince = false;
    b.queue.clear();
}

void batchString(const char *text, int x, int y) {
    BatchState &b = library().batch;
    if (!b.started) startBatchPass(b);
    if (!b.knowTexture || font.texture != b.texture) {
        drawQueued(b);
        glBindTexture(GL_TEXTURE_2D, font.texture);
        b.texture = font.texture;
        b.knowTexture = true;
    }
    const LayoutParams L = layoutParams(x, y, true, b.viewport[2]);
    const Box box = textBox(countText(text), L, b.viewport[0], b.viewport[1]);
    if (!box.valid()) {
        // GL refuses the box and keeps the one in force; the string is drawn
        // under that, and the refusal is raised as it would be.
        drawQueued(b);
        setBox(b, b.effective);
        glScissor(box.x, box.y, box.width, box.height);
    } else if (!b.arrays) {
        setBox(b, box);
    }
    if (box.valid()) b.effective = box;
    b.stringsSince = true;

    if (!b.arrays) {
        drawLayout(text, L);
        return;
    }
    BatchQueue &q = b.queue;
    if (!q.roomForString()) drawQueued(b);
    // The templates know which cells may be cut; the host's state says
    // whether any may.
    q.openString(b.effective, box.valid(), b.cutAllowed, font.foreColor, oneColour(font), b.viewport[0], b.viewport[1]);
    QueueSink sink{b, *L.spacing, font.cellV, b.cutAllowed, upright(font)};
    layoutText(text, L, sink);
    q.closeString();
}

void beforeDirectGL() {
    BatchState &b = library().batch;
    if (!b.open || !b.started) return;
    drawQueued(b);
    if (b.stringsSince) setBox(b, b.effective);
    if (b.arrays && b.glyphsSince) restoreLastGlyph(b);
    b.stringsSince = b.glyphsSince = false;
    b.knowCurrent = false;
    b.knowTexture = false;
}

void endBatch() {
    BatchState &b = library().batch;
    if (!b.open) return;
    if (b.started) {
        drawQueued(b);
        if (b.arrays) {
            if (b.stringsSince) setBox(b, b.effective);
            if (b.glyphsSince) restoreLastGlyph(b);
            endBatchArrays(b);
        }
        endTextPass();
    }
    b.open = b.started = false;
    b.queue.clear();
}

}  // namespace gridfont
