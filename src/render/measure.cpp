// Measuring a string: the drawing walk with a sink that only collects the
// box of the cells it would draw.
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "gridfont.h"
#include "render/walk.h"

namespace {

struct MeasureSink {
    bool any = false;
    int64_t maxRight = 0;
    int64_t minBottom = 0;

    void glyph(int, int x, int y, int size) {
        const int64_t right = int64_t{x} + size;
        if (!any || right > maxRight) maxRight = right;
        if (!any || y < minBottom) minBottom = y;
        any = true;
    }
    void normalScissor(int, int, int, int, int, int) {}
    void regionScissor() {}
};

int clampExtent(int64_t v) { return v < 0 ? 0 : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

}  // namespace

void fontMeasureStringV(int *width, int *height, const char *fmt, va_list args) {
    char buffer[1024] = {};
    if (fmt != nullptr) std::vsnprintf(buffer, sizeof buffer - 1, fmt, args);

    // Markup changes colour, bold and italics while walking; measuring must
    // leave the style for the drawing call that follows.
    const FontState saved = font;
    MeasureSink sink;
    gridfont::walkText(buffer, 0, 0, false, 0, sink);
    font = saved;

    int w = 0, h = 0;
    if (sink.any) {
        const int64_t left = font.regionOn ? font.regionX : 0;
        const int64_t top = font.regionOn ? int64_t{font.regionY} + font.regionH : int64_t{font.size};
        w = clampExtent(sink.maxRight - left);
        h = clampExtent(top - sink.minBottom);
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
