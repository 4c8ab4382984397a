/*
 * Lays out an image's grid, cell size and metrics as one run of bytes: a header, a table with an
 * entry for each code, then the kerning pairs. encode works out the total size first, then writes
 * each value at its offset from metrics_format.h through Field. Lengths pass through `within` on
 * the way, so one extreme value in a face does not cost the reader the whole block.
 */
#include "metrics_block.h"

#include <algorithm>
#include <cstring>

#include "load/metrics_format.h"

namespace gridfont_make {
namespace metrics_block {
namespace {

namespace mf = gridfont::metrics_format;

// A zero-filled buffer of fixed size, written at absolute offsets, low byte first whatever the
// host's order: u32 of 0x12345678 stores 78 56 34 12. Bytes not written stay 0, and `at` must lie
// within the size.
class Field {
public:
    explicit Field(std::size_t size) : bytes_(size, 0) {}
    void u8(std::size_t at, unsigned v) { bytes_[at] = static_cast<std::uint8_t>(v & 0xFF); }
    void u16(std::size_t at, unsigned v) {
        u8(at, v);
        u8(at + 1, v >> 8);
    }
    void u32(std::size_t at, std::uint32_t v) {
        u16(at, v & 0xFFFF);
        u16(at + 2, v >> 16);
    }
    void i32(std::size_t at, std::int32_t v) { u32(at, static_cast<std::uint32_t>(v)); }
    // Moves the bytes out, so this has to be the last call on the object.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Limits a length to `cells` cells either way: 2 cells of 16 texels allow from -32 * kUnit to 32 *
// kUnit.
std::int32_t within(std::int32_t v, int cells, int cellSize) {
    const std::int32_t limit = cells * cellSize * mf::kUnit;
    return std::clamp(v, -limit, limit);
}

}  // namespace

std::vector<std::uint8_t> encode(const GlyphImage &image) {
    const FontMetrics &m = image.metrics;
    // Pairs past the limit are dropped from the end of the sorted list. The buffer's size and the
    // header's count both use this number, so they agree.
    const std::size_t pairs = std::min<std::size_t>(m.pairs.size(), mf::kMaxPairs);
    const std::size_t tableAt = mf::kHeaderSize;
    const std::size_t pairsAt = tableAt + std::size_t{mf::kCodes} * mf::kEntrySize;
    Field f(pairsAt + pairs * mf::kPairSize);

    for (std::size_t i = 0; i < sizeof mf::kMagic; ++i) f.u8(mf::kMagicAt + i, static_cast<unsigned char>(mf::kMagic[i]));
    f.u16(mf::kVersionAt, mf::kVersion);
    f.u16(mf::kHeaderSizeAt, mf::kHeaderSize);
    f.u16(mf::kRowsAt, static_cast<unsigned>(image.rows));
    f.u16(mf::kColsAt, static_cast<unsigned>(image.cols));
    f.u16(mf::kCellWidthAt, static_cast<unsigned>(image.cellWidth));
    f.u16(mf::kCellHeightAt, static_cast<unsigned>(image.cellHeight));
    f.u8(mf::kImageKindAt, m.imageKind);
    f.u8(mf::kFieldEdgeAt, m.fieldEdge);
    f.u16(mf::kFlagsAt, m.monospace ? mf::kFlagMonospace : 0u);
    f.i32(mf::kFieldSpreadAt, within(m.fieldSpread, kMaxLineCells, image.cellHeight));
    f.i32(mf::kBaselineAt, within(m.baseline, kMaxLineCells, image.cellHeight));
    f.i32(mf::kAscentAt, within(m.ascent, kMaxLineCells, image.cellHeight));
    f.i32(mf::kDescentAt, within(m.descent, kMaxLineCells, image.cellHeight));
    f.i32(mf::kEmAt, within(m.em, kMaxLineCells, image.cellHeight));
    f.u32(mf::kEntrySizeAt, mf::kEntrySize);
    f.u32(mf::kPairCountAt, static_cast<std::uint32_t>(pairs));

    for (std::size_t code = 0; code < std::size_t{mf::kCodes}; ++code) {
        const FontMetrics::Code &c = m.codes[code];
        const std::size_t at = tableAt + code * mf::kEntrySize;
        // Horizontal lengths are limited by the cell's width, the line's lengths above by its
        // height.
        f.i32(at + mf::kAdvanceAt, within(c.advance, kMaxPlacementCells, image.cellWidth));
        f.i32(at + mf::kLeftAt, within(c.left, kMaxPlacementCells, image.cellWidth));
        f.u32(at + mf::kCodeFlagsAt, c.hasGlyph ? mf::kCodeHasGlyph : 0u);
    }
    for (std::size_t i = 0; i < pairs; ++i) {
        const FontMetrics::Pair &p = m.pairs[i];
        const std::size_t at = pairsAt + i * mf::kPairSize;
        f.u8(at + mf::kPairLeftAt, p.left);
        f.u8(at + mf::kPairRightAt, p.right);
        // The cast keeps the two's complement bits: -40 becomes 0xFFD8, stored as D8 FF.
        f.u16(at + mf::kPairValueAt,
              static_cast<std::uint16_t>(within(p.value, kMaxKerningCells, image.cellWidth)));
    }
    return f.take();
}

}  // namespace metrics_block
}  // namespace gridfont_make
