// The settings (kept until changed) and the line style (one call).
#include "gridfont.h"
#include "state/library.h"

// An unknown value leaves each setting as it is.
void fontSpacing(int mode) {
    if (mode >= GRIDFONT_SPACING_CELL && mode <= GRIDFONT_SPACING_PROPORTIONAL) gridfont::library().settings.spacing = mode;
}

void fontTextEncoding(int encoding) {
    if (encoding >= GRIDFONT_TEXT_BYTES && encoding <= GRIDFONT_TEXT_UTF8_CP437)
        gridfont::library().settings.encoding = encoding;
}

void fontWrapWords(void) { gridfont::library().line.wrapWords = true; }

void fontAlign(int align) {
    if (align >= GRIDFONT_ALIGN_LEFT && align <= GRIDFONT_ALIGN_RIGHT) gridfont::library().line.align = align;
}

void fontKerning(int on) { gridfont::library().settings.kerning = on != 0; }

float fontKerningPair(int left, int right) {
    if (left < 0 || left > 255 || right < 0 || right > 255) return 0.0f;
    const gridfont::Spacing &sp = gridfont::currentSpacing();
    return static_cast<float>(sp.kern(static_cast<unsigned char>(left), static_cast<unsigned char>(right)).toDouble());
}

float fontGlyphAdvance(int c) {
    if (c < 0 || c > 255) return 0.0f;
    return static_cast<float>(gridfont::currentSpacing().advance[c].toDouble());
}
