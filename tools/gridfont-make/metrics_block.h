// The metrics block as bytes: the developer field gridfont-make writes after
// the pixels (the layout is src/load/metrics_format.h).
#ifndef GRIDFONT_MAKE_METRICS_BLOCK_H
#define GRIDFONT_MAKE_METRICS_BLOCK_H

#include <cstdint>
#include <vector>

#include "font_metrics.h"
#include "glyph_image.h"
#include "load/metrics_format.h"

namespace gridfont_make {
namespace metrics_block {

// The ranges a reader accepts, in cells: beyond them it ignores the whole
// block, so values are clamped to them first.
using gridfont::metrics_format::kMaxKerningCells;
using gridfont::metrics_format::kMaxLineCells;
using gridfont::metrics_format::kMaxPlacementCells;

// The field for `image` (its grid and cell size) and its metrics.
std::vector<std::uint8_t> encode(const GlyphImage &image);

}  // namespace metrics_block
}  // namespace gridfont_make

#endif
