// The metrics block: what a font knows beyond its pixels (each code's
// advance and placement in its cell, the line metrics, pair kerning, the
// kind of image), carried in a TGA 2.0 developer field so that every other
// TGA reader skips it. gridfont-make writes it, the loader reads it; this
// header is the one description of its bytes both use (docs/font-metrics.md
// explains it for other writers).
//
// All numbers are little-endian. Lengths are in 1/64 texel ("26.6 texels")
// unless said otherwise.
#ifndef GRIDFONT_METRICS_FORMAT_H
#define GRIDFONT_METRICS_FORMAT_H

#include <cstdint>

namespace gridfont {
namespace metrics_format {

// The developer tag the field is filed under (the developers' range is 0 to
// 32767): "GF".
constexpr uint16_t kTag = 0x4746;

constexpr char kMagic[4] = {'G', 'F', 'N', 'T'};
constexpr uint16_t kVersion = 1;

// One 64th of a texel.
constexpr int kUnit = 64;

// The header. Offsets from the start of the field.
constexpr int kMagicAt = 0;        // 4 bytes, kMagic
constexpr int kVersionAt = 4;      // uint16, kVersion; later versions keep these fields
constexpr int kHeaderSizeAt = 6;   // uint16: where the code table starts (at least kHeaderSize)
constexpr int kRowsAt = 8;         // uint16: grid rows the block describes
constexpr int kColsAt = 10;        // uint16: grid columns
constexpr int kCellWidthAt = 12;   // uint16: cell width in texels
constexpr int kCellHeightAt = 14;  // uint16: cell height in texels
constexpr int kImageKindAt = 16;   // uint8: ImageKind
constexpr int kFieldEdgeAt = 17;   // uint8: distance field: the texel value on the outline; 0 otherwise
constexpr int kFlagsAt = 18;       // uint16: kFlag*
constexpr int kFieldSpreadAt = 20; // int32: distance field: the distance the values 0 to 255 span, each way
constexpr int kBaselineAt = 24;    // int32: the baseline's height above the cell's bottom edge
constexpr int kAscentAt = 28;      // int32: the face's ascent above the baseline
constexpr int kDescentAt = 32;     // int32: the face's descent below the baseline (positive down)
constexpr int kEmAt = 36;          // int32: the face's em at the size it was rasterised
constexpr int kEntrySizeAt = 40;   // uint32: bytes of one code entry (at least kEntrySize)
constexpr int kPairCountAt = 44;   // uint32: kerning pairs after the code table
constexpr int kHeaderSize = 48;

// The code table: 256 entries, code 0 first, each entrySize bytes.
constexpr int kAdvanceAt = 0;    // int32: the pen's step after this code
constexpr int kLeftAt = 4;       // int32: the cell's left edge, from the pen (negative: left of it)
constexpr int kCodeFlagsAt = 8;  // uint32: kCodeHasGlyph
constexpr int kEntrySize = 12;
constexpr int kCodes = 256;

// The kerning pairs, each kPairSize bytes: the left code, the right code
// (uint8 each) and the adjustment of the pen between them (int16, negative
// brings them closer). Sorted by left then right code, each pair once.
constexpr int kPairLeftAt = 0;
constexpr int kPairRightAt = 1;
constexpr int kPairValueAt = 2;
constexpr int kPairSize = 4;
constexpr uint32_t kMaxPairs = 65536;

enum ImageKind : uint8_t {
    kCoverage = 0,       // texels are coverage, 0 to 255
    kDistanceField = 1,  // texels are distances from the outline, kFieldEdge on it, larger inside
};

constexpr uint16_t kFlagMonospace = 1;     // the face is monospaced: every glyph one advance
constexpr uint32_t kCodeHasGlyph = 1;      // the face has a glyph for the code (a space too)

// The smallest field a version-1 reader accepts: header, table, no pairs.
constexpr uint32_t kMinFieldSize = kHeaderSize + kCodes * kEntrySize;

// The ranges a reader accepts, in cells: beyond them it ignores the whole
// block, so a writer clamps its values to them.
constexpr int kMaxPlacementCells = 8;  // advances and placements, in cell widths
constexpr int kMaxKerningCells = 1;    // kerning, in cell widths
constexpr int kMaxLineCells = 4;       // line metrics and the em, in cell heights

}  // namespace metrics_format
}  // namespace gridfont

#endif
