// Formatted strings: the drawing entry points and the exported pieces of
// the walk. One string runs top to bottom: format, set the text state,
// choose the scissor box, walk the cells, draw their quads, restore, reset.
#include <cstdarg>

#include "gl_api.h"
#include "gridfont.h"
#include "render/batch.h"
#include "render/glyph.h"
#include "render/scissor.h"
#include "render/text_buffer.h"
#include "render/text_pass.h"
#include "render/walk.h"

void fontDrawStringV(int x, int y, const char *fmt, va_list args) {
    gridfont::TextBuffer buffer;
    gridfont::formatText(buffer, fmt, args);
    if (gridfont::batchOpen()) {
        gridfont::batchString(buffer.text, x, y);
        fontReset();
        return;
    }

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    gridfont::beginTextPass(viewport);
    fontWalkString(buffer.text, x, y, viewport);
    gridfont::endTextPass();
    fontReset();
}

void fontDrawString(int x, int y, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    fontDrawStringV(x, y, fmt, args);
    va_end(args);
}

void fontWalkString(const char *text, int x, int y, const int viewport[4]) {
    gridfont::flushBatch();
    if (text == nullptr) text = "";
    const int originX = viewport != nullptr ? viewport[0] : 0;
    const int originY = viewport != nullptr ? viewport[1] : 0;
    gridfont::setScissor(gridfont::textBox(text, x, y, originX, originY));
    // The pen starts at the viewport's origin, so the right limit is its width.
    const gridfont::WalkStart start{x, y, viewport != nullptr, viewport != nullptr ? viewport[2] : 0};
    // Inlined into the walk: this is the loop every glyph goes through.
    gridfont::walkCells(text, start, [](const gridfont::Cell &cell) __attribute__((always_inline)) {
        gridfont::glyphPasses(gridfont::geometryOf(cell), gridfont::emitQuad);
    });
}

int fontGetCharHits(const char *text, int c) {
    if (text == nullptr) return 0;
    const char wanted = static_cast<char>(static_cast<unsigned>(c) & 0xFFu);
    if (wanted == '\0') return 0;
    size_t hits = 0;
    for (const char *p = text; *p != '\0'; ++p) hits += *p == wanted;
    return hits > INT_MAX ? INT_MAX : static_cast<int>(hits);
}

void fontScissorNormal(int x, int y, int tabFactor, int newlines, int size, int length) {
    gridfont::flushBatch();
    gridfont::setScissor(gridfont::cellsBox(x, y, tabFactor, newlines, size, length, 0, 0));
}

void fontScissorTextRegion(void) {
    gridfont::flushBatch();
    glScissor(font.regionX, font.regionY, font.regionW, font.regionH);
}
