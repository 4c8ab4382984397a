/*
 * Keeps the spacing mode, text encoding and line style between calls; resetTextStyle puts back
 * only the line style, so the other two hold until set again.
 */
#include "state/settings.h"

#include "gridfont.h"

namespace {

int g_spacing = GRIDFONT_SPACING_CELL;
int g_encoding = GRIDFONT_TEXT_BYTES;
gridfont::TextStyle g_textStyle = {false, GRIDFONT_ALIGN_LEFT};

}  // namespace

int gridfont::spacingMode() { return g_spacing; }
int gridfont::textEncoding() { return g_encoding; }
// Refers to the live record: a later fontAlign or reset shows through it.
const gridfont::TextStyle &gridfont::textStyle() { return g_textStyle; }
void gridfont::resetTextStyle() { g_textStyle = {false, GRIDFONT_ALIGN_LEFT}; }

// An unknown value leaves each setting as it is.
void fontSpacing(int mode) {
    if (mode >= GRIDFONT_SPACING_CELL && mode <= GRIDFONT_SPACING_PROPORTIONAL) g_spacing = mode;
}

void fontTextEncoding(int encoding) {
    if (encoding >= GRIDFONT_TEXT_BYTES && encoding <= GRIDFONT_TEXT_UTF8_CP437) g_encoding = encoding;
}

// Stays on until resetTextStyle, which also returns the alignment to left.
void fontWrapWords(void) { g_textStyle.wrapWords = true; }

void fontAlign(int align) {
    if (align >= GRIDFONT_ALIGN_LEFT && align <= GRIDFONT_ALIGN_RIGHT) g_textStyle.align = align;
}
