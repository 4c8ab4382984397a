/*
 * Finds the metrics field through the TGA footer and developer directory, then reads its header,
 * code table and kerning pairs in that order. Each stage relies on the one before: the directory
 * gives the field's bounds, and the header's checked sizes place the two tables. Metrics are built
 * in a local copy and handed over only once everything has passed, while pairs go straight into
 * the caller's tables and are wiped if reading them fails. The file position is left wherever the
 * last read ended.
 */
#include "load/metrics_block.h"

#include <cstdint>
#include <cstring>

#include "load/metrics_format.h"

namespace gridfont {
namespace {

namespace mf = metrics_format;

// Two 4-byte offsets, the second the developer directory's, then the 18-byte signature with its
// closing null.
constexpr long kFooterSize = 26;
constexpr char kSignature[18] = {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', '\0'};
constexpr int kDirectoryEntry = 10;
// An entry larger than this is no entry of a version the library could
// read more of; the whole table is read in one piece on the stack.
constexpr uint32_t kMaxEntrySize = 64;

// Built byte by byte, so neither host byte order nor alignment matters: bytes 0x46, 0x47 give
// 0x4746.
uint32_t u16(const unsigned char *p) { return p[0] | static_cast<uint32_t>(p[1]) << 8; }
uint32_t u32(const unsigned char *p) { return u16(p) | u16(p + 2) << 16; }
int32_t i32(const unsigned char *p) { return static_cast<int32_t>(u32(p)); }
int16_t i16(const unsigned char *p) { return static_cast<int16_t>(u16(p)); }

// `n` bytes at `offset`, all of them.
bool readAt(std::FILE *file, long offset, void *out, size_t n) {
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(out, 1, n, file) == n;
}

bool within(int64_t v, int64_t limit) { return v >= -limit && v <= limit; }

// Where our field lies: its offset and size, checked against the file.
bool findField(std::FILE *file, long dataEnd, uint32_t &offset, uint32_t &size) {
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long fileSize = std::ftell(file);
    // A file shorter than the footer makes the difference negative, so it fails here too.
    if (fileSize < 0 || fileSize - kFooterSize < dataEnd) return false;
    const long footerAt = fileSize - kFooterSize;
    unsigned char footer[kFooterSize];
    if (!readAt(file, footerAt, footer, sizeof footer) || std::memcmp(footer + 8, kSignature, sizeof kSignature) != 0)
        return false;
    const long directory = static_cast<long>(u32(footer + 4));
    // Zero means no developer directory. Where long has 32 bits, an offset past 2 GiB has turned
    // negative and fails the second test.
    if (directory == 0 || directory < dataEnd || directory > footerAt - 2) return false;
    unsigned char countBytes[2];
    if (!readAt(file, directory, countBytes, sizeof countBytes)) return false;
    const long count = static_cast<long>(u16(countBytes));
    // Dividing the room avoids multiplying an unchecked count: 52 bytes from directory to footer
    // hold (52 - 2) / 10 = 5 entries.
    if (count > (footerAt - directory - 2) / kDirectoryEntry) return false;
    for (long i = 0; i < count; ++i) {
        unsigned char entry[kDirectoryEntry];
        if (!readAt(file, directory + 2 + i * kDirectoryEntry, entry, sizeof entry)) return false;
        if (u16(entry) != mf::kTag) continue;
        offset = u32(entry + 2);
        size = u32(entry + 6);
        // The first entry with the tag decides. The sum is taken in 64 bits, because offset + size
        // could wrap in 32 and seem to fit.
        return offset >= static_cast<uint64_t>(dataEnd) && uint64_t{offset} + size <= static_cast<uint64_t>(footerAt);
    }
    return false;
}

struct Header {
    uint32_t headerSize, entrySize, pairCount;
};

// Fills `m` as it goes, even when it then fails, so the caller passes a scratch copy.
bool readHeader(const unsigned char *h, uint32_t fieldSize, const BlockGrid &grid, FontMetrics &m, Header &out) {
    if (std::memcmp(h + mf::kMagicAt, mf::kMagic, sizeof mf::kMagic) != 0) return false;
    if (u16(h + mf::kVersionAt) < mf::kVersion) return false;
    out.headerSize = u16(h + mf::kHeaderSizeAt);
    out.entrySize = u32(h + mf::kEntrySizeAt);
    out.pairCount = u32(h + mf::kPairCountAt);
    if (out.headerSize < mf::kHeaderSize || out.entrySize < mf::kEntrySize || out.entrySize > kMaxEntrySize) return false;
    if (out.pairCount > mf::kMaxPairs) return false;
    // With the smallest sizes and no pairs this is 48 + 256 * 12 = 3120 bytes.
    if (uint64_t{out.headerSize} + uint64_t{mf::kCodes} * out.entrySize + uint64_t{out.pairCount} * mf::kPairSize >
        fieldSize)
        return false;
    // For this image and grid, and no other.
    if (static_cast<int>(u16(h + mf::kRowsAt)) != grid.rows || static_cast<int>(u16(h + mf::kColsAt)) != grid.cols ||
        static_cast<int>(u16(h + mf::kCellWidthAt)) != grid.cellWidth ||
        static_cast<int>(u16(h + mf::kCellHeightAt)) != grid.cellHeight)
        return false;
    m.imageKind = h[mf::kImageKindAt];
    if (m.imageKind != mf::kCoverage && m.imageKind != mf::kDistanceField) return false;
    m.fieldEdge = h[mf::kFieldEdgeAt];
    m.monospace = (u16(h + mf::kFlagsAt) & mf::kFlagMonospace) != 0;
    // For cells 32 texels high the limit is 4 * 32 * 64 = 8192, or 128 texels.
    const int64_t line = int64_t{mf::kMaxLineCells} * grid.cellHeight * mf::kUnit;
    m.fieldSpread = i32(h + mf::kFieldSpreadAt);
    m.baseline = i32(h + mf::kBaselineAt);
    m.ascent = i32(h + mf::kAscentAt);
    m.descent = i32(h + mf::kDescentAt);
    m.em = i32(h + mf::kEmAt);
    return within(m.fieldSpread, line) && m.fieldSpread >= 0 && within(m.baseline, line) && within(m.ascent, line) &&
           within(m.descent, line) && m.em > 0 && m.em <= line;
}

bool readCodes(std::FILE *file, long at, const Header &h, const BlockGrid &grid, FontMetrics &m) {
    // Room for the largest entry size readHeader accepts, 256 * 64 = 16384 bytes, so the read
    // cannot overrun it.
    unsigned char table[mf::kCodes * kMaxEntrySize];
    const size_t bytes = size_t{mf::kCodes} * h.entrySize;
    if (!readAt(file, at, table, bytes)) return false;
    const int64_t placement = int64_t{mf::kMaxPlacementCells} * grid.cellWidth * mf::kUnit;
    for (int c = 0; c < mf::kCodes; ++c) {
        // Steps by the file's entry size, so extra bytes in longer entries are passed over.
        const unsigned char *e = table + size_t(c) * h.entrySize;
        m.advance[c] = i32(e + mf::kAdvanceAt);
        m.left[c] = i32(e + mf::kLeftAt);
        m.hasGlyph[c] = (u32(e + mf::kCodeFlagsAt) & mf::kCodeHasGlyph) != 0;
        if (!within(m.advance[c], placement) || !within(m.left[c], placement)) return false;
    }
    return true;
}

// The pairs, sorted and each once; a font with more than the library keeps
// is set without kerning.
bool readPairs(std::FILE *file, long at, const Header &h, const BlockGrid &grid, FontKerning &k) {
    k.count = 0;
    std::memset(k.firstOf, 0, sizeof k.firstOf);
    std::memset(k.pairsOf, 0, sizeof k.pairsOf);
    if (h.pairCount > static_cast<uint32_t>(kMaxKerningPairs)) return true;
    const int64_t limit = int64_t{mf::kMaxKerningCells} * grid.cellWidth * mf::kUnit;
    constexpr uint32_t kChunk = 512;
    unsigned char chunk[kChunk * mf::kPairSize];
    // Below every key, so the pair (0, 0) is accepted first.
    int previous = -1;
    int count = 0;
    // Left code c owns pairs firstOf[c] up to firstOf[c + 1]. Stored pairs with left codes 2, 2, 5
    // give 0 for entries 0 to 2, 2 for 3 to 5, and 3 from there on.
    uint16_t firstOf[kGlyphs + 1];
    int nextLeft = 0;
    if (std::fseek(file, at, SEEK_SET) != 0) return false;
    for (uint32_t done = 0; done < h.pairCount;) {
        const uint32_t n = h.pairCount - done < kChunk ? h.pairCount - done : kChunk;
        if (std::fread(chunk, mf::kPairSize, n, file) != n) return false;
        for (uint32_t i = 0; i < n; ++i) {
            const unsigned char *p = chunk + size_t(i) * mf::kPairSize;
            const int left = p[mf::kPairLeftAt], right = p[mf::kPairRightAt];
            const int16_t value = i16(p + mf::kPairValueAt);
            const int key = left << 8 | right;
            // Keys must strictly rise, which rejects duplicates and disorder alike.
            if (key <= previous || !within(value, limit)) return false;
            previous = key;
            // Zero adjustments are checked but not stored, so the final count can be below the
            // header's.
            if (value == 0) continue;
            while (nextLeft <= left) firstOf[nextLeft++] = static_cast<uint16_t>(count);
            k.right[count] = static_cast<uint8_t>(right);
            k.value[count] = value;
            // One bit per right code: 86 sets bit 22 of word 2.
            k.pairsOf[left][right / 32] |= uint32_t{1} << (right % 32);
            ++count;
        }
        done += n;
    }
    while (nextLeft <= kGlyphs) firstOf[nextLeft++] = static_cast<uint16_t>(count);
    std::memcpy(k.firstOf, firstOf, sizeof firstOf);
    k.count = count;
    return true;
}

}  // namespace

bool readMetricsBlock(std::FILE *file, long dataEnd, const BlockGrid &grid, FontMetrics &metrics, FontKerning &kerning) {
    metrics = FontMetrics{};
    kerning.count = 0;
    uint32_t offset = 0, size = 0;
    // The minimum size also guarantees that the fixed header lies inside the field.
    if (!findField(file, dataEnd, offset, size) || size < mf::kMinFieldSize) return false;
    unsigned char header[mf::kHeaderSize];
    Header h{};
    FontMetrics m{};
    if (!readAt(file, static_cast<long>(offset), header, sizeof header) || !readHeader(header, size, grid, m, h))
        return false;
    const long codes = static_cast<long>(offset) + static_cast<long>(h.headerSize);
    if (!readCodes(file, codes, h, grid, m)) return false;
    FontKerning &k = kerning;
    if (!readPairs(file, codes + static_cast<long>(mf::kCodes * h.entrySize), h, grid, k)) {
        // A failure midway may have left bits in pairsOf, which must not outlast the rejected
        // block.
        k.count = 0;
        std::memset(k.firstOf, 0, sizeof k.firstOf);
        std::memset(k.pairsOf, 0, sizeof k.pairsOf);
        return false;
    }
    m.present = true;
    metrics = m;
    return true;
}

}  // namespace gridfont
