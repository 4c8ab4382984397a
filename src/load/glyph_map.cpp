// The glyph map: from character code to the texture position of its cell.
#include "float_round.h"
#include "gl_api.h"
#include "gridfont.h"

namespace {

constexpr int kGlyphs = 256;

}  // namespace

void fontMakeMap(void) {
    const int rows = font.gridRows;
    const int cols = font.gridCols;
    // A host may have written any grid; with no cells there is nothing to map.
    if (rows <= 0 || cols <= 0) return;

    using gridfont::rounded;
    // 1/n in double, rounded once to float.
    const float cellU = rounded(static_cast<float>(1.0 / static_cast<double>(cols)));
    const float cellV = rounded(static_cast<float>(1.0 / static_cast<double>(rows)));
    font.cellU = cellU;
    font.cellV = cellV;

    // Row by row from the top of texture space down, each row from the left.
    // The accumulators are floats rounded at every step, also in x87
    // registers; for the accepted grids every value is exact. The bound on i
    // keeps any other grid inside entries 0 to 255, and makes the loops
    // finite even where a tiny step would no longer move an accumulator.
    // uLimit is exact in x87 registers for any int cols, so its one rounding
    // to double gives x86_64's value.
    const double uLimit = rounded(1.0 - static_cast<double>(cellU));
    int i = 0;
    for (float v = rounded(1.0f - cellV); v >= 0.0f && i < kGlyphs; v = rounded(v - cellV)) {
        for (float u = 0.0f; static_cast<double>(u) <= uLimit && i < kGlyphs; u = rounded(u + cellU)) {
            tPoints[i].u = u;
            tPoints[i].v = v;
            ++i;
        }
    }
}
