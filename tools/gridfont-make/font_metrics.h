// What a made font knows beyond its pixels, in memory: the content of the
// metrics block (src/load/metrics_format.h). Lengths in 1/64 texel.
#ifndef GRIDFONT_MAKE_FONT_METRICS_H
#define GRIDFONT_MAKE_FONT_METRICS_H

#include <array>
#include <cstdint>
#include <vector>

namespace gridfont_make {

struct FontMetrics {
    struct Code {
        std::int32_t advance = 0;
        std::int32_t left = 0;  // the cell's left edge from the pen origin
        bool hasGlyph = false;
    };
    struct Pair {
        std::uint8_t left = 0, right = 0;
        std::int16_t value = 0;
    };
    std::array<Code, 256> codes{};
    std::int32_t baseline = 0;  // above the cell's bottom edge
    std::int32_t ascent = 0;
    std::int32_t descent = 0;  // below the baseline, positive
    std::int32_t em = 0;
    bool monospace = false;
    std::uint8_t imageKind = 0;  // metrics_format::ImageKind
    std::uint8_t fieldEdge = 0;  // distance field: the texel value on the outline
    std::int32_t fieldSpread = 0;
    std::vector<Pair> pairs;  // sorted by left, then right code; none zero
};

}  // namespace gridfont_make

#endif
