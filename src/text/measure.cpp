#include "text/measure.h"

#include <climits>
#include <cstdint>

namespace gridfont {
namespace {

int clampExtent(int64_t v) { return v < 0 ? 0 : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

struct MeasureSink {
    const Spacing &sp;
    bool any = false;
    int64_t maxRight = 0, minBottom = 0, minLeft = 0;

    void glyph(unsigned char code, Fixed pen, int y) {
        const int x = pen.round();
        const int64_t right = int64_t{x} + wrapSub((pen + sp.advance[code]).round(), x);
        if (!any || right > maxRight) maxRight = right;
        if (!any || y < minBottom) minBottom = y;
        if (!any || x < minLeft) minLeft = x;
        any = true;
    }
    void markup(const Markup &) {}  // no token changes a glyph's room
};

}  // namespace

Extent measureText(const char *text, const LayoutParams &L) {
    MeasureSink sink{*L.spacing};
    layoutText(text, L, sink);
    if (!sink.any) return {0, 0};
    // Aligned lines start where their widths put them: the box starts at
    // the leftmost of them.
    const int64_t left = L.align != GRIDFONT_ALIGN_LEFT ? sink.minLeft : L.region ? L.regionX : L.x;
    const int64_t top = L.region ? int64_t{L.regionY} + L.regionH : int64_t{L.y} + L.size;
    return {clampExtent(sink.maxRight - left), clampExtent(top - sink.minBottom)};
}

}  // namespace gridfont
