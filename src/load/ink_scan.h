// Where each glyph's ink lies in its cell, found in the image as it is
// loaded, so that any grid font can be set by its glyphs' widths.
#ifndef GRIDFONT_INK_SCAN_H
#define GRIDFONT_INK_SCAN_H

#include "text/font_data.h"

namespace gridfont {

// The ink of every cell of a rows x cols grid of an upright image (`bpp` 1,
// 3 or 4 bytes per texel): coverage (grey, or alpha where it varies) above
// the ink threshold, or where the image has no coverage (24-bit, or one
// alpha everywhere) a colour clearly different from its background. Cells
// under a texel are unknown (cellWidth 0). With `redFirst` the pass also
// exchanges red and blue, row by row as it reads them (a second pass over
// the image would cost as much as the scan); the ink does not depend on
// the order. With `profiles` it also finds each glyph's ink band by band
// (text without metrics is spaced by it). Coverage is ink above
// `coverageThreshold` (a distance field's is just below its outline's value).
// It also finds the line the capitals and digits stand on
// (FontInk::baseline).
void findInk(unsigned char *data, int width, int height, int bpp, int rows, int cols, bool redFirst, FontInk &ink,
             FontProfiles *profiles = nullptr, int coverageThreshold = kInkThreshold);

}  // namespace gridfont

#endif
