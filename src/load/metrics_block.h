// Reading a font file's metrics block (a TGA 2.0 developer field; the bytes
// are described in load/metrics_format.h). Every offset and size is checked
// against the file and every field against the image before it is used; a
// block that is missing or wrong in any way is ignored as a whole.
#ifndef GRIDFONT_METRICS_BLOCK_H
#define GRIDFONT_METRICS_BLOCK_H

#include <cstdio>

#include "text/font_data.h"

namespace gridfont {

// The image the block must describe.
struct BlockGrid {
    int rows, cols, cellWidth, cellHeight;
};

// The block of `file`, whose pixel data ends at `dataEnd`, into `metrics`
// and `kerning`; false (and metrics.present false, no pairs) when there is
// none or it does not hold. Only reads, within the file.
bool readMetricsBlock(std::FILE *file, long dataEnd, const BlockGrid &grid, FontMetrics &metrics,
                      FontKerning &kerning);

}  // namespace gridfont

#endif
