// The metrics block as bytes: the developer field gridfont-make writes after
// the pixels (the layout is src/load/metrics_format.h).
#ifndef GRIDFONT_MAKE_METRICS_BLOCK_H
#define GRIDFONT_MAKE_METRICS_BLOCK_H

#include <cstdint>
#include <vector>

#include "font_metrics.h"
#include "glyph_image.h"

namespace gridfont_make {
namespace metrics_block {

// The ranges docs/font-metrics.md says a reader accepts, in cells: beyond
// them it ignores the whole block, so values are clamped to them first.
constexpr int kMaxPlacementCells = 8;  // advances and placements, in cell widths
constexpr int kMaxKerningCells = 1;    // kerning, in cell widths
constexpr int kMaxLineCells = 4;       // line metrics, in cell heights

// The field for `image` (its grid and cell size) and its metrics.
std::vector<std::uint8_t> encode(const GlyphImage &image);

}  // namespace metrics_block
}  // namespace gridfont_make

#endif
