// Metrics blocks written by the tests: the developer field after a font's
// pixels, and the directory and TGA 2.0 footer that find it, with knobs to
// get every part of them wrong.
#ifndef GRIDFONT_SUPPORT_METRICS_BLOCK_WRITER_H
#define GRIDFONT_SUPPORT_METRICS_BLOCK_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "tga_writer.h"

namespace gridfont_support {

void put16(Bytes &b, std::size_t at, unsigned v);
void put32(Bytes &b, std::size_t at, std::uint32_t v);

// A version-1 block for a 16 x 16 grid of `cell`-texel square cells: every
// code advancing 3.25 texels (at 8-texel cells; in proportion otherwise)
// with its cell's left edge 1.5 texels left of the pen, and `pairs` kerning
// pairs, AV -1 and To -0.5 texel, when there is room for them.
struct MetricsBlock {
    Bytes field;
    explicit MetricsBlock(int cell = 8, int pairs = 2);
    void pair(int i, int left, int right, int value);
    // A distance field: its outline's value and its spread (1/64 texel).
    void distanceField(int edge, std::int32_t spread);
};

// The bytes after the pixels: the field, the directory, the footer.
struct MetricsTrailer {
    Bytes field;
    std::uint16_t tag;
    long fieldAt = 0;      // offset from the pixels' end; the field follows them
    long sizeDelta = 0;    // added to the size the directory gives
    long directoryAt = 0;  // 0: right after the field
    std::uint16_t count = 1;
    std::string signature = std::string("TRUEVISION-XFILE.") + '\0';

    explicit MetricsTrailer(Bytes f = Bytes());
    Bytes bytes(std::size_t pixelsEnd) const;
};

// `font` with `block` after its pixels.
TgaFile withMetrics(TgaFile font, const MetricsBlock &block);

}  // namespace gridfont_support

#endif
