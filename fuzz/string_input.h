// The layout of an input of the string-path fuzz target; the seed generator
// writes the same layout.
//
//   byte 0        flags (below)
//   bytes 1-44    eleven little-endian int32: size, pen x, pen y, region x,
//                 region top y, region width, region height, viewport x,
//                 viewport y, viewport width, viewport height
//   bytes 45-     the text, up to the first NUL
#ifndef GRIDFONT_FUZZ_STRING_INPUT_H
#define GRIDFONT_FUZZ_STRING_INPUT_H

#include <cstddef>
#include <cstdint>

#include "fuzz_util.h"

namespace stringinput {

enum Flags : std::uint8_t {
    kRegion = 1,
    kShadow = 2,
    kBold = 4,
    kGradient = 8,
    kItalics = 16,
    kNoViewport = 32,  // fontWalkString gets a null viewport
};

constexpr std::size_t kHeader = 1 + 11 * 4;

struct Params {
    std::uint8_t flags = 0;
    std::int32_t size = 12;
    std::int32_t x = 0, y = 0;
    std::int32_t regionX = 0, regionTop = 0, regionW = 0, regionH = 0;
    std::int32_t viewport[4] = {0, 0, 640, 480};
};

inline Params parse(const std::uint8_t *d) {
    Params p;
    p.flags = d[0];
    std::int32_t *fields[] = {&p.size, &p.x, &p.y, &p.regionX, &p.regionTop, &p.regionW, &p.regionH,
                              &p.viewport[0], &p.viewport[1], &p.viewport[2], &p.viewport[3]};
    for (std::size_t i = 0; i < 11; ++i) *fields[i] = fuzzutil::le32s(d + 1 + 4 * i);
    return p;
}

inline void write(const Params &p, std::uint8_t *d) {
    d[0] = p.flags;
    const std::int32_t fields[] = {p.size, p.x, p.y, p.regionX, p.regionTop, p.regionW, p.regionH,
                                   p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]};
    for (std::size_t i = 0; i < 11; ++i) fuzzutil::putLe32(d + 1 + 4 * i, fields[i]);
}

}  // namespace stringinput

#endif
