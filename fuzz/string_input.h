// The layout of an input of the string-path fuzz target; the seed generator
// writes the same layout.
//
//   byte 0        flags (below)
//   bytes 1-44    eleven little-endian int32: size, pen x, pen y, region x,
//                 region top y, region width, region height, viewport x,
//                 viewport y, viewport width, viewport height
//   byte 45       text flags: bits 0-1 the encoding (GRIDFONT_TEXT_*), bit 2
//                 word wrap, bits 3-4 the alignment (3 is none of the three:
//                 fontAlign ignores it), bits 5-6 the spacing mode (3
//                 likewise), bit 7 fontDrawString inside a batch
//   bytes 46-     the text, up to the first NUL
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

constexpr std::size_t kHeader = 1 + 11 * 4 + 1;

struct Params {
    std::uint8_t flags = 0;
    std::uint8_t textFlags = 0;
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
    p.textFlags = d[45];
    return p;
}

inline void write(const Params &p, std::uint8_t *d) {
    d[0] = p.flags;
    const std::int32_t fields[] = {p.size, p.x, p.y, p.regionX, p.regionTop, p.regionW, p.regionH,
                                   p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]};
    for (std::size_t i = 0; i < 11; ++i) fuzzutil::putLe32(d + 1 + 4 * i, fields[i]);
    d[45] = p.textFlags;
}

inline int encoding(const Params &p) { return p.textFlags & 3; }
inline bool wrapWords(const Params &p) { return (p.textFlags & 4) != 0; }
inline int align(const Params &p) { return (p.textFlags >> 3) & 3; }
inline int spacing(const Params &p) { return (p.textFlags >> 5) & 3; }
inline bool batched(const Params &p) { return (p.textFlags & 128) != 0; }

}  // namespace stringinput

#endif
