// Drawing: formatted strings, the exported pieces of the walk, single
// glyphs, the state guard and the batch scope.
#include <climits>
#include <cstdarg>

#include "gl/batch.h"
#include "gl/draw_text.h"
#include "gl/gl_api.h"
#include "gl/immediate.h"
#include "gl/text_pass.h"
#include "gridfont.h"
#include "state/library.h"
#include "state/names.h"
#include "text/text_box.h"
#include "text/text_buffer.h"

// The text is formatted first, then takes one of two paths: an open batch gets it through
// batchString, otherwise it is walked inside a text pass of its own. Both paths end in fontReset,
// so a style set before the call serves this one string.
void fontDrawStringV(int x, int y, const char *fmt, va_list args) {
    if (!gridfont::namesOwn()) return;
    gridfont::TextBuffer buffer;
    gridfont::formatText(buffer, fmt, args);
    if (gridfont::batchOpen()) {
        gridfont::batchString(buffer.text, x, y);
        fontReset();
        return;
    }
    // Zeros first, so that both calls below get defined values even if GL writes nothing.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    gridfont::beginTextPass(viewport);
    gridfont::walkString(buffer.text, x, y, viewport);
    gridfont::endTextPass();
    fontReset();
}

void fontDrawString(int x, int y, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    fontDrawStringV(x, y, fmt, args);
    va_end(args);
}

// Unlike fontDrawStringV this opens no text pass and resets no style afterwards. The text is taken
// as it is, not as a format, so a percent sign needs no doubling.
void fontWalkString(const char *text, int x, int y, const int viewport[4]) {
    if (!gridfont::namesOwn()) return;
    gridfont::beforeDirectGL();
    gridfont::walkString(text != nullptr ? text : "", x, y, viewport);
}

// Counts bytes, not characters. c is cut to its low eight bits, so -23 and 233 both look for the
// byte 0xE9.
int fontGetCharHits(const char *text, int c) {
    if (text == nullptr) return 0;
    const char wanted = static_cast<char>(static_cast<unsigned>(c) & 0xFFu);
    // 256 is cut to 0 as well and ends here: the terminator is no part of the text.
    if (wanted == '\0') return 0;
    size_t hits = 0;
    for (const char *p = text; *p != '\0'; ++p) hits += *p == wanted;
    return hits > INT_MAX ? INT_MAX : static_cast<int>(hits);
}

void fontScissorNormal(int x, int y, int tabFactor, int newlines, int size, int length) {
    gridfont::beforeDirectGL();
    const gridfont::Box b = gridfont::cellsBox(x, y, tabFactor, newlines, size, length, 0, 0);
    glScissor(b.x, b.y, b.width, b.height);
}

void fontScissorTextRegion(void) {
    if (!gridfont::namesOwn()) return;
    gridfont::beforeDirectGL();
    // regionY is already the bottom edge, which is what glScissor takes. After fontReset the
    // region is 0 by 0, so this call belongs between fontRegion and the next drawn string.
    glScissor(font.regionX, font.regionY, font.regionW, font.regionH);
}

void fontDrawChar(int c, int x, int y, int size, int shadowPass) {
    if (!gridfont::namesOwn()) return;
    gridfont::beforeDirectGL();
    const gridfont::Quad q = gridfont::squareCell(c, x, y, size);
    // shadowPass changes only the colors handed on; the quad is the same, so a caller who wants
    // the shadow offset moves x and y.
    gridfont::emitQuad(q, shadowPass ? gridfont::shadowColors(font) : gridfont::glyphColors(font), font.italics);
}

void fontRenderChar(int c, int x, int y, int size) {
    if (!gridfont::namesOwn()) return;
    gridfont::beforeDirectGL();
    gridfont::emitGlyph(gridfont::squareCell(c, x, y, size), font.italics);
}

void fontSetModes(int mode) {
    // Inside a batch the drawing calls' slot holds the host's state for its
    // end; the host's own pair waits for it.
    if (gridfont::batchOpen()) return;
    // A save and its later restore meet in this one slot, across two calls. A mode that is neither
    // of the two does nothing.
    gridfont::SavedModes &slot = gridfont::library().setModes;
    if (mode == gridfont::kModesSaveAndSet) {
        gridfont::saveAndSetTextState(slot);
    } else if (mode == gridfont::kModesRestore) {
        gridfont::restoreHostState(slot);
    }
}

void fontBeginBatch(void) { gridfont::beginBatch(); }
void fontEndBatch(void) { gridfont::endBatch(); }
