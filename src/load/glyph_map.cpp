#include "load/glyph_map.h"

#include "base/float_round.h"

namespace gridfont {

void makeGlyphMap(int rows, int cols, float &cellU, float &cellV, GlyphOrigin origins[kGlyphs]) {
    if (rows <= 0 || cols <= 0) return;
    // 1/n in double, rounded once to float.
    const float u = rounded(static_cast<float>(1.0 / static_cast<double>(cols)));
    const float v = rounded(static_cast<float>(1.0 / static_cast<double>(rows)));
    cellU = u;
    cellV = v;
    // The accumulators are floats rounded at every step, also in x87
    // registers; for the accepted grids every value is exact. The bound on i
    // keeps any other grid inside the table, and makes the loops finite
    // even where a tiny step would no longer move an accumulator. uLimit is
    // exact in x87 registers for any int cols, so its one rounding to double
    // gives x86_64's value.
    const double uLimit = rounded(1.0 - static_cast<double>(u));
    int i = 0;
    for (float y = rounded(1.0f - v); y >= 0.0f && i < kGlyphs; y = rounded(y - v)) {
        for (float x = 0.0f; static_cast<double>(x) <= uLimit && i < kGlyphs; x = rounded(x + u)) {
            origins[i].u = x;
            origins[i].v = y;
            ++i;
        }
    }
}

}  // namespace gridfont
