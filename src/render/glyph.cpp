/*
 * Draws single glyphs in immediate mode, either as one bare quad or with shadow and bold copies.
 */
#include "render/batch.h"
#include "render/glyph.h"

// A nonzero shadowPass only selects the shadow colour; the caller offsets x and y itself.
void fontDrawChar(int c, int x, int y, int size, int shadowPass) {
    gridfont::flushBatch();
    gridfont::drawQuad(c, x, y, size, shadowPass);
}

void fontRenderChar(int c, int x, int y, int size) {
    gridfont::flushBatch();
    gridfont::renderChar(c, x, y, size);
}
