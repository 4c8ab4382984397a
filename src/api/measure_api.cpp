/*
 * Formats a printf-style string, measures it under the current style and writes width and height
 * through whichever pointers are not null; nothing is reset, so a style set before measuring still
 * holds for the draw that follows.
 */
#include <cstdarg>

#include "gridfont.h"
#include "state/library.h"
#include "state/names.h"
#include "text/measure.h"
#include "text/text_buffer.h"

void fontMeasureStringV(int *width, int *height, const char *fmt, va_list args) {
    if (!gridfont::namesOwn()) {
        // Written here too, so the caller's variables hold a value on either path.
        if (width != nullptr) *width = 0;
        if (height != nullptr) *height = 0;
        return;
    }
    gridfont::TextBuffer buffer;
    gridfont::formatText(buffer, fmt, args);
    // The pen at (0, 0), no right limit; markup has no effect on `font`.
    const gridfont::Extent e = gridfont::measureText(buffer.text, gridfont::layoutParams(0, 0, false, 0));
    if (width != nullptr) *width = e.width;
    if (height != nullptr) *height = e.height;
}

void fontMeasureString(int *width, int *height, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    fontMeasureStringV(width, height, fmt, args);
    va_end(args);
}
