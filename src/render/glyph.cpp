#include "render/glyph.h"

void fontDrawChar(int c, int x, int y, int size, int shadowPass) {
    gridfont::drawQuad(c, x, y, size, shadowPass);
}

void fontRenderChar(int c, int x, int y, int size) { gridfont::renderChar(c, x, y, size); }
