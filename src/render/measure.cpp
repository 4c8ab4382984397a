// Measuring a string: the drawing walk, its cells collected into a box
// instead of drawn.
#include <cstdarg>
#include <cstdint>
#include <climits>

#include "gridfont.h"
#include "render/text_buffer.h"
#include "render/walk.h"
#include "state/settings.h"

namespace {

int clampExtent(int64_t v) { return v < 0 ? 0 : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

}  // namespace

void fontMeasureStringV(int *width, int *height, const char *fmt, va_list args) {
    gridfont::TextBuffer buffer;
    gridfont::formatText(buffer, fmt, args);

    // Markup changes colour, bold and italics while walking; measuring must
    // leave the style for the drawing call that follows.
    const FontState saved = font;
    bool any = false;
    int64_t maxRight = 0;
    int64_t minBottom = 0;
    int64_t minLeft = 0;
    gridfont::walkCells(buffer.text, gridfont::WalkStart{0, 0, false, 0}, [&](const gridfont::Cell &cell) __attribute__((always_inline)) {
        const int64_t right = int64_t{cell.x} + cell.advance;
        if (!any || right > maxRight) maxRight = right;
        if (!any || cell.y < minBottom) minBottom = cell.y;
        if (!any || cell.x < minLeft) minLeft = cell.x;
        any = true;
    });
    font = saved;

    int w = 0, h = 0;
    if (any) {
        // Aligned lines start where their widths put them: the box starts
        // at the leftmost of them.
        const bool aligned = gridfont::textStyle().align != GRIDFONT_ALIGN_LEFT;
        const int64_t left = aligned ? minLeft : font.regionOn ? font.regionX : 0;
        const int64_t top = font.regionOn ? int64_t{font.regionY} + font.regionH : int64_t{font.size};
        w = clampExtent(maxRight - left);
        h = clampExtent(top - minBottom);
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

void fontMeasureString(int *width, int *height, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    fontMeasureStringV(width, height, fmt, args);
    va_end(args);
}
