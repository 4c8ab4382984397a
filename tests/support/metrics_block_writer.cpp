/*
 * Builds the bytes that follow a font's pixels in a TGA file. MetricsBlock fills the metrics
 * field, MetricsTrailer adds a directory and footer that point to it, and withMetrics attaches the
 * result to a font. Positions in the directory and footer count from the start of the file, so the
 * trailer has to be told where the pixels end.
 */
#include "metrics_block_writer.h"

#include <algorithm>

#include "load/metrics_format.h"

namespace gridfont_support {

namespace mf = gridfont::metrics_format;

// Stores the low byte first and never grows the buffer, so both bytes must already exist.
void put16(Bytes &b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes &b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

MetricsBlock::MetricsBlock(int cell, int pairs)
    : field(mf::kMinFieldSize + static_cast<std::size_t>(pairs) * mf::kPairSize, 0) {
    // Takes eighths of a texel at cell size 8 and scales with the cell: 26 gives 3.25 texels at 8
    // and 6.5 at 16. Multiplying before dividing keeps the fraction.
    const auto units = [cell](int eighths) { return static_cast<std::uint32_t>(eighths * cell * mf::kUnit / 8 / 8); };
    std::copy(mf::kMagic, mf::kMagic + 4, field.begin());
    put16(field, mf::kVersionAt, mf::kVersion);
    put16(field, mf::kHeaderSizeAt, mf::kHeaderSize);
    put16(field, mf::kRowsAt, 16);
    put16(field, mf::kColsAt, 16);
    put16(field, mf::kCellWidthAt, static_cast<unsigned>(cell));
    put16(field, mf::kCellHeightAt, static_cast<unsigned>(cell));
    put32(field, mf::kBaselineAt, units(16));
    put32(field, mf::kAscentAt, units(40));
    put32(field, mf::kDescentAt, units(16));
    put32(field, mf::kEmAt, units(56));
    put32(field, mf::kEntrySizeAt, mf::kEntrySize);
    put32(field, mf::kPairCountAt, static_cast<std::uint32_t>(pairs));
    for (int c = 0; c < mf::kCodes; ++c) {
        const std::size_t at = mf::kHeaderSize + static_cast<std::size_t>(c) * mf::kEntrySize;
        put32(field, at + mf::kAdvanceAt, units(26));  // 3.25 texels at 8
        // The value is made signed before it is negated, then stored as two's complement.
        put32(field, at + mf::kLeftAt, static_cast<std::uint32_t>(-static_cast<std::int32_t>(units(12))));
        put32(field, at + mf::kCodeFlagsAt, mf::kCodeHasGlyph);
    }
    if (pairs >= 2) {
        pair(0, 'A', 'V', -static_cast<int>(units(8)));
        pair(1, 'T', 'o', -static_cast<int>(units(4)));
    }
}

// Overwrites slot i without a bounds check, so i must be below the pair count given to the
// constructor.
void MetricsBlock::pair(int i, int left, int right, int value) {
    const std::size_t at = mf::kMinFieldSize + static_cast<std::size_t>(i) * mf::kPairSize;
    field[at + mf::kPairLeftAt] = static_cast<std::uint8_t>(left);
    field[at + mf::kPairRightAt] = static_cast<std::uint8_t>(right);
    put16(field, at + mf::kPairValueAt, static_cast<unsigned>(value));
}

void MetricsBlock::distanceField(int edge, std::int32_t spread) {
    field[mf::kImageKindAt] = mf::kDistanceField;
    field[mf::kFieldEdgeAt] = static_cast<std::uint8_t>(edge);
    put32(field, mf::kFieldSpreadAt, static_cast<std::uint32_t>(spread));
}

MetricsTrailer::MetricsTrailer(Bytes f) : field(std::move(f)), tag(mf::kTag) {}

Bytes MetricsTrailer::bytes(std::size_t pixelsEnd) const {
    Bytes out = field;
    // With pixels ending at 1000 and a field of 300 bytes, the directory starts at 1300 and its 12
    // bytes put the footer at 1312.
    const std::size_t dirAt = directoryAt != 0 ? static_cast<std::size_t>(directoryAt) : pixelsEnd + field.size();
    Bytes dir(2 + 10, 0);
    put16(dir, 0, count);
    put16(dir, 2, tag);
    put32(dir, 4, static_cast<std::uint32_t>(static_cast<long>(pixelsEnd) + fieldAt));
    put32(dir, 8, static_cast<std::uint32_t>(static_cast<long>(field.size()) + sizeDelta));
    out.insert(out.end(), dir.begin(), dir.end());
    Bytes footer(26, 0);
    put32(footer, 4, static_cast<std::uint32_t>(dirAt));
    // The 18-byte signature exactly fills the footer from byte 8; a longer one would run past its
    // end.
    std::copy(signature.begin(), signature.end(), footer.begin() + 8);
    out.insert(out.end(), footer.begin(), footer.end());
    return out;
}

TgaFile withMetrics(TgaFile font, const MetricsBlock &block) {
    const std::size_t pixelsEnd = 18 + font.id.size() + font.pixels.size();
    font.trailing = MetricsTrailer(block.field).bytes(pixelsEnd);
    return font;
}

}  // namespace gridfont_support
