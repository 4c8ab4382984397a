// fontMakeMap on any grid a host could write into font.gridRows/gridCols
// (the first eight input bytes, two little-endian int32). The table is
// filled with a marker first, so every entry the call writes shows.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_util.h"
#include "gridfont.h"
#include "recording_gl.h"

namespace {

constexpr unsigned char kMarker = 0xA5;  // as a float: about -2.9e-16, outside [0, 1]
// One entry for each of the 256 byte codes, plus a last one, index 256, that has to keep its
// marker whatever the grid.
constexpr int kEntries = 257;

bool untouched(const void *p, std::size_t n) {
    const unsigned char *b = static_cast<const unsigned char *>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != kMarker) return false;
    return true;
}

// The product is taken in 64 bits because in 32 bits 16777217 x 256 would wrap round to 256 and
// pass for a full grid.
bool acceptedGrid(std::int32_t rows, std::int32_t cols) {
    return rows > 0 && cols > 0 && static_cast<std::int64_t>(rows) * cols == 256;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 8) return 0;
    const std::int32_t rows = fuzzutil::le32s(data);
    const std::int32_t cols = fuzzutil::le32s(data + 4);

    // The table and the cell sizes are globals that outlive an input, so without a refill the
    // values left by the last grid would count as written by this one.
    std::memset(tPoints, kMarker, sizeof tPoints);
    std::memset(&font.cellU, kMarker, sizeof font.cellU);
    std::memset(&font.cellV, kMarker, sizeof font.cellV);
    font.gridRows = rows;
    font.gridCols = cols;
    recgl::reset();
    fontMakeMap();

    FUZZ_CHECK(recgl::books().calls == 0, "fontMakeMap made GL calls");
    FUZZ_CHECK(font.gridRows == rows && font.gridCols == cols, "fontMakeMap changed the grid");
    FUZZ_CHECK(untouched(&tPoints[256], sizeof tPoints[256]), "entry 256 written for grid %d x %d", rows, cols);
    // Zero and negative sides leave here, before the reciprocals below, where a zero side would
    // give infinity.
    if (rows <= 0 || cols <= 0) {
        FUZZ_CHECK(untouched(tPoints, sizeof tPoints) && untouched(&font.cellU, sizeof font.cellU) &&
                       untouched(&font.cellV, sizeof font.cellV),
                   "something written for grid %d x %d", rows, cols);
        return 0;
    }

    // Worked out in double and then narrowed, since the result is compared with == and a different
    // rounding would fail.
    const float cellU = static_cast<float>(std::pow(static_cast<double>(cols), -1.0));
    const float cellV = static_cast<float>(std::pow(static_cast<double>(rows), -1.0));
    FUZZ_CHECK(font.cellU == cellU && font.cellV == cellV, "cells %g x %g for grid %d x %d", font.cellU,
               font.cellV, rows, cols);
    // The written entries are one run from entry 0, each a corner inside the texture.
    int written = 0;
    while (written < kEntries - 1 && !untouched(&tPoints[written], sizeof tPoints[written])) ++written;
    for (int i = written; i < kEntries; ++i)
        FUZZ_CHECK(untouched(&tPoints[i], sizeof tPoints[i]), "entry %d written after a gap at %d", i, written);
    // Holds for positive grids of any product, not just 256; how many entries such a grid gets is
    // left open.
    FUZZ_CHECK(written >= 1, "no entry written for grid %d x %d", rows, cols);
    for (int i = 0; i < written; ++i) {
        const GlyphOrigin &g = tPoints[i];
        // Written as ranges that must hold, so a NaN fails as well.
        FUZZ_CHECK(g.u >= 0.0f && g.u <= 1.0f && g.v >= 0.0f && g.v <= 1.0f, "entry %d at (%g, %g)", i, g.u, g.v);
    }
    if (acceptedGrid(rows, cols)) {
        FUZZ_CHECK(written == 256, "%d entries for grid %d x %d", written, rows, cols);
        // Rows count down from v = 1, and v is the cell's lower edge: in a 16 x 16 grid code 65 is
        // column 1, row 4, so u = 0.0625 and v = 1 - 5 * 0.0625 = 0.6875.
        for (int c = 0; c < 256; ++c) {
            const float u = static_cast<float>(c % cols) * cellU;
            const float v = 1.0f - static_cast<float>(c / cols + 1) * cellV;
            FUZZ_CHECK(tPoints[c].u == u && tPoints[c].v == v, "code %d at (%g, %g), want (%g, %g)", c,
                       tPoints[c].u, tPoints[c].v, u, v);
        }
    }
    return 0;
}
