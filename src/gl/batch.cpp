// The batch scope. The first string sets the text pass up once; every
// string's quads go into the queue and are drawn in as few draws as the
// scissor boxes allow.
#include "gl/batch.h"

#include <cstring>

#include "gl/batch_backend.h"
#include "gl/draw_text.h"
#include "gl/field_pass.h"
#include "gl/gl_api.h"
#include "gl/text_pass.h"
#include "gridfont.h"
#include "state/style.h"
#include "text/layout.h"
#include "text/quads.h"

namespace gridfont {
namespace {

bool sameColor(const Color4f &a, const Color4f &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether every quad of the style has the fore colour on both edges, and
// whether a glyph's two edges have one colour.
bool oneColor(const FontState &s) {
    return !(s.shadow && !sameColor(s.shadowColor, s.foreColor)) && !(s.gradient && !sameColor(s.gradientColor, s.foreColor));
}
bool upright(const FontState &s) { return !s.gradient || sameColor(s.gradientColor, s.foreColor); }

// How far the style's quads reach beyond their cells, their upper edges
// `slant` pixels right: left, right.
void noteReach(BatchQueue &q, const FontState &s, int slant) {
    const int bold = s.bold ? kBoldOffset : 0;
    q.noteReach(slant < 0 ? slant : 0, (slant > 0 ? slant : 0) + bold + (s.shadow ? kShadowOffset + bold : 0));
}

// The layout's glyphs into the queue; for a distance field (kField) one
// quad a pass, each with the alpha test's reference and alpha.
template <bool kField>
struct QueueSink {
    BatchState &b;
    BatchQueue &q;
    const Spacing &sp;
    const float cellV;
    const bool cut;  // quads are cut to their cell's coverage
    const FontField &field;
    // The style, read again after each token.
    FieldStyle style = styleOf(font);
    int slant = sp.slant(font.italics);
    int cutSet = upright(font) ? kCutBoth : kCutSides;  // quads cut up and down too where both edges have one colour
    // The last glyph, drawn or left out: its corner and colour are what
    // immediate mode would leave current.
    int lastCode = -1;
    bool glyphSinceColor = false;

    FieldStyle styleOf(const FontState &s) const {
        if (kField) return fieldStyle(s, field);
        return {passStyle(s), 0.0f};
    }

    // Room for the glyph's quads (and, for a field, a run per quad).
    void makeRoom() {
        const bool runs = !kField || q.runs() + kQuadsPerGlyph < kQueueRuns;
        if (runs && (q.roomForGlyph() || q.moreRoom())) return;
        // Full: what the string has so far goes with the rest, under its
        // own box; the rest of it starts the next queue.
        q.closeString(false);
        drawQueued(b);
    }

    __attribute__((always_inline)) void fieldOf(const EdgeColors &colors) {
        if (!kField) return;
        const float alpha = alphaOf(colors);
        if (!q.sameField(style.ref, alpha)) q.restate(style.ref, alpha);
    }

    __attribute__((always_inline)) void glyph(unsigned char code, Fixed pen, int y) {
        lastCode = code;
        glyphSinceColor = true;
        if (cut && sp.clear[code]) return;
        makeRoom();
        const GlyphTemplate &t = sp.of(code);
        if (cut) {
            const Corner corner = placedCorner(sp, t, tPoints[code], pen, y);
            q.noteGlyph(corner.x0, y);
            const CutEdges &e = sp.cut[cutSet][code];
            const float *slantAt = sp.cutSlant[cutSet][code];
            writeGlyph(style.passes, corner, [&](const Corner &c, const EdgeColors &colors) __attribute__((always_inline)) {
                fieldOf(colors);
                q.cutQuad(c, e, slant, slantAt, colors);
            });
        } else {
            const Quad base = placedQuad(sp, t, tPoints[code], cellV, pen, y);
            q.noteGlyph(base.x0, y);
            writeGlyph(style.passes, base, [&](const Quad &quad, const EdgeColors &colors) __attribute__((always_inline)) {
                fieldOf(colors);
                q.quad(quad, slant, colors);
            });
        }
    }

    void markup(const Markup &m) {
        if (m.effect == Markup::kColor && glyphSinceColor) {
            std::memcpy(b.lastColor, &font.foreColor, sizeof b.lastColor);
            glyphSinceColor = false;
        }
        applyMarkup(m);
        style = styleOf(font);
        slant = sp.slant(font.italics);
        if (m.effect != Markup::kColor) return noteReach(q, font, slant);
        if (oneColor(font)) {
            q.recolor(font.foreColor);
        } else if (q.uniform()) {
            q.becomeMixed();
        }
        cutSet = upright(font) ? kCutBoth : kCutSides;
    }

    void finish() {
        if (glyphSinceColor) std::memcpy(b.lastColor, &font.foreColor, sizeof b.lastColor);
        if (lastCode < 0) return;
        const auto c = static_cast<unsigned char>(lastCode);
        const Quad last = placedQuad(sp, sp.of(c), tPoints[c], cellV, Fixed{}, 0);
        b.lastTexCoord[0] = last.u0;
        b.lastTexCoord[1] = last.v1;
        b.glyphsSince = true;
    }
};

template <bool kField>
void queueString(BatchState &b, const char *text, const LayoutParams &L, bool cut) {
    QueueSink<kField> sink{b, b.queue, *L.spacing, font.cellV, cut, fontData().field};
    layoutText(text, L, sink);
    sink.finish();
}

}  // namespace

bool batchOpen() { return library().batch.open; }

void beginBatch() {
    BatchState &b = library().batch;
    if (b.open) return;
    b.open = true;
    b.started = false;
    b.stringsSince = b.glyphsSince = false;
    b.queue.reset();
}

void batchString(const char *text, int x, int y) {
    BatchState &b = library().batch;
    if (!b.started) startBatchPass(b);
    b.lastTexture = font.texture;
    const bool isField = fontData().field.on;
    // Immediate mode: each string's texture and field state as it draws.
    if (!b.arrays) useFont(b, font.texture, isField);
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
    if (!q.roomForString(font.texture, isField)) drawQueued(b);
    // The host's state says whether quads may be cut, the font whether its
    // background is transparent (only then does a cut change nothing).
    q.openString(b.effective, box.valid(), font.foreColor, oneColor(font), b.viewport[0], b.viewport[1],
                 L.spacing->maxWidth, L.size, font.shadow ? kShadowOffset : 0, font.texture, isField);
    noteReach(q, font, L.spacing->slant(font.italics));
    const FontInk &ink = fontData().ink;
    const bool cut = b.cutAllowed && ink.cellWidth > 0 && !ink.opaqueBackground;
    if (isField) {
        queueString<true>(b, text, L, cut);
    } else {
        queueString<false>(b, text, L, cut);
    }
    q.closeString();
}

void beforeDirectGL() {
    BatchState &b = library().batch;
    if (!b.open || !b.started) return;
    drawQueued(b);
    bindLastTexture(b);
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
        bindLastTexture(b);
        if (b.arrays) {
            if (b.stringsSince) setBox(b, b.effective);
            if (b.glyphsSince) restoreLastGlyph(b);
            endBatchArrays(b);
        }
        endTextPass();
    }
    b.open = b.started = false;
    b.queue.reset();
}

}  // namespace gridfont
