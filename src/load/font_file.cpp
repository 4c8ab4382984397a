#include "load/font_file.h"

#include "gridfont.h"
#include "load/glyph_map.h"
#include "load/ink_scan.h"
#include "load/metrics_block.h"

namespace gridfont {

int readFontFile(const char *path, int rows, int cols, FontFile &out) {
    File file = openFontFile(path);
    if (!file) return GRIDFONT_ERR_OPEN;
    long dataEnd = 0;
    const int read = readTga(file.get(), out.image, dataEnd);
    if (read != GRIDFONT_OK) return read;
    TgaImage &im = out.image;
    // The block first: a font that has one needs no profiles.
    out.data.metrics = FontMetrics{};
    out.data.kerning.count = 0;
    if (acceptedGrid(rows, cols) && im.width >= cols && im.height >= rows) {
        const BlockGrid grid{rows, cols, im.width / cols, im.height / rows};
        readMetricsBlock(file.get(), dataEnd, grid, out.data.metrics, out.data.kerning);
    }
    findInk(im.data.get(), im.width, im.height, im.bpp, rows, cols, im.blueFirst, out.data.ink,
            out.data.metrics.present ? nullptr : &out.data.profiles);
    if (out.data.metrics.present) out.data.profiles.bands = 0;
    im.blueFirst = false;
    return GRIDFONT_OK;
}

}  // namespace gridfont
