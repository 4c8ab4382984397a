/*
 * Checks and decodes the metrics block by working back from the end of the file: the footer
 * locates the directory, its one tag locates the field, and the field must fill the gap between
 * pixels and directory exactly. readBlock returns the first failed check as text, or an empty
 * string on success. The Block is reset only after the layout checks pass, so an early failure
 * leaves it as it was and a later one leaves it partly filled.
 */
#include "metrics_reader.h"

#include <cstring>

#include "load/metrics_format.h"

namespace tooltest {
namespace {

namespace mf = gridfont::metrics_format;

constexpr std::size_t kFooterSize = 26;
constexpr std::size_t kTagSize = 10;

// Little-endian reads relative to a base offset. It refers to the string without copying it, so
// the string must outlive it; a read past the end throws from at().
class Bytes {
public:
    Bytes(const std::string &s, std::size_t base) : s_(s), base_(base) {}
    unsigned u8(std::size_t at) const { return static_cast<unsigned char>(s_.at(base_ + at)); }
    unsigned u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    // Going through 16 bits restores the sign: bytes C0 FF give 0xFFC0, which is -64.
    int i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }

private:
    const std::string &s_;
    std::size_t base_;
};

}  // namespace

int Block::kerning(int left, int right) const {
    for (const Pair &p : pairs)
        if (p.left == left && p.right == right) return p.value;
    // Zero can only mean an absent pair, since readBlock rejects stored pairs with a zero value.
    return 0;
}

std::string readBlock(const std::string &file, std::size_t pixelsEnd, Block &b) {
    if (file.size() < pixelsEnd + kFooterSize) return "no room for a footer after the pixels";
    const std::size_t footerAt = file.size() - kFooterSize;
    // The 18 bytes compared are 17 characters and the literal's terminating zero, which end the
    // 26-byte footer.
    if (std::memcmp(file.data() + footerAt + 8, "TRUEVISION-XFILE.", 18) != 0) return "no TGA 2.0 footer";
    const Bytes footer(file, footerAt);
    if (footer.u32(0) != 0) return "the footer names an extension area";
    const std::size_t directoryAt = footer.u32(4);
    if (directoryAt < pixelsEnd || directoryAt + 2 > footerAt) return "the directory is not between pixels and footer";
    const Bytes directory(file, directoryAt);
    if (directory.u16(0) != 1) return "the directory holds " + std::to_string(directory.u16(0)) + " tags, not 1";
    if (directoryAt + 2 + kTagSize != footerAt) return "the directory does not end at the footer";
    if (directory.u16(2) != mf::kTag) return "the tag is not gridfont's";
    // The tag entry starts after the 2-byte count: tag at 2, offset at 4, size at 8, ending at 12.
    const std::size_t fieldAt = directory.u32(4), fieldSize = directory.u32(8);
    if (fieldAt != pixelsEnd) return "the field does not start right after the pixels";
    if (fieldAt + fieldSize != directoryAt) return "the field does not end at the directory";
    if (fieldSize < mf::kMinFieldSize) return "the field is shorter than a header and a code table";

    const Bytes f(file, fieldAt);
    if (std::memcmp(file.data() + fieldAt + mf::kMagicAt, mf::kMagic, sizeof mf::kMagic) != 0) return "no magic";
    if (f.u16(mf::kVersionAt) != mf::kVersion) return "version is not 1";
    if (f.u16(mf::kHeaderSizeAt) != mf::kHeaderSize) return "header size is not 48";
    if (f.u32(mf::kEntrySizeAt) != mf::kEntrySize) return "entry size is not 12";
    const std::uint32_t pairs = f.u32(mf::kPairCountAt);
    if (pairs > mf::kMaxPairs) return "too many pairs";
    // An exact match keeps the code and pair loops below inside the field.
    if (fieldSize != mf::kMinFieldSize + std::size_t{pairs} * mf::kPairSize) return "the field size does not add up";
    b = Block{};
    b.rows = static_cast<int>(f.u16(mf::kRowsAt));
    b.cols = static_cast<int>(f.u16(mf::kColsAt));
    b.cellWidth = static_cast<int>(f.u16(mf::kCellWidthAt));
    b.cellHeight = static_cast<int>(f.u16(mf::kCellHeightAt));
    b.imageKind = static_cast<int>(f.u8(mf::kImageKindAt));
    b.fieldEdge = static_cast<int>(f.u8(mf::kFieldEdgeAt));
    b.flags = static_cast<int>(f.u16(mf::kFlagsAt));
    b.fieldSpread = f.i32(mf::kFieldSpreadAt);
    b.baseline = f.i32(mf::kBaselineAt);
    b.ascent = f.i32(mf::kAscentAt);
    b.descent = f.i32(mf::kDescentAt);
    b.em = f.i32(mf::kEmAt);
    if ((b.flags & ~mf::kFlagMonospace) != 0) return "unknown header flags";
    // Coverage must have zero edge and spread; any other kind must be a distance field, whose edge
    // and spread are accepted as they are.
    if (b.imageKind == mf::kCoverage ? b.fieldEdge != 0 || b.fieldSpread != 0 : b.imageKind != mf::kDistanceField)
        return "image kind and field do not agree";
    for (std::size_t code = 0; code < std::size_t{mf::kCodes}; ++code) {
        // With a 48-byte header and 12-byte entries, code 65 starts at 48 + 780 = 828.
        const std::size_t at = mf::kHeaderSize + code * mf::kEntrySize;
        Block::Code &c = b.codes[code];
        c.advance = f.i32(at + mf::kAdvanceAt);
        c.left = f.i32(at + mf::kLeftAt);
        c.flags = f.u32(at + mf::kCodeFlagsAt);
        if ((c.flags & ~mf::kCodeHasGlyph) != 0) return "unknown code flags";
    }
    for (std::uint32_t i = 0; i < pairs; ++i) {
        const std::size_t at = mf::kMinFieldSize + std::size_t{i} * mf::kPairSize;
        const Block::Pair p{static_cast<int>(f.u8(at + mf::kPairLeftAt)), static_cast<int>(f.u8(at + mf::kPairRightAt)),
                            f.i16(at + mf::kPairValueAt)};
        if (p.value == 0) return "a pair without adjustment";
        // Order is by left code, then right, strictly rising: after (65, 86), both (65, 84) and a
        // second (65, 86) fail, while (66, 0) passes.
        if (!b.pairs.empty() && (b.pairs.back().left > p.left ||
                                 (b.pairs.back().left == p.left && b.pairs.back().right >= p.right)))
            return "pairs not sorted and unique";
        b.pairs.push_back(p);
    }
    return {};
}

}  // namespace tooltest
