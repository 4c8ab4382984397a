#include "load/font_file.h"

#include "gridfont.h"
#include "load/glyph_map.h"
#include "load/ink_scan.h"
#include "load/metrics_block.h"
#include "load/metrics_format.h"

namespace gridfont {
namespace {

// The alpha test's references for a distance field: its outline's value,
// and for bold the outline grown by kFieldBoldEm of the em on each side
// (the field falls by edge / spread a texel outside it). A field in a
// 24- or 32-bit image is drawn as coverage.
FontField fieldOf(const FontMetrics &m, int bpp) {
    FontField f;
    if (!m.present || m.imageKind != metrics_format::kDistanceField || bpp != 1 || m.fieldEdge == 0) return f;
    f.on = true;
    f.edge = static_cast<float>(m.fieldEdge) / 255.0f;
    f.bold = f.edge;
    if (m.fieldSpread > 0 && m.em > 0) {
        const double grow = static_cast<double>(kFieldBoldEm) * m.em / m.fieldSpread;  // in spreads
        const double bold = f.edge * (1.0 - grow);
        f.bold = static_cast<float>(bold < 1.0 / 255.0 ? 1.0 / 255.0 : bold);
    }
    return f;
}

}  // namespace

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
    out.data.field = fieldOf(out.data.metrics, im.bpp);
    // A field's ink is what the alpha test keeps of it.
    const int threshold = out.data.field.on ? out.data.metrics.fieldEdge - 1 : kInkThreshold;
    findInk(im.data.get(), im.width, im.height, im.bpp, rows, cols, im.blueFirst, out.data.ink,
            out.data.metrics.present ? nullptr : &out.data.profiles, threshold);
    out.data.mipLevels = 0;
    if (out.data.metrics.present) out.data.profiles.bands = 0;
    im.blueFirst = false;
    return GRIDFONT_OK;
}

}  // namespace gridfont
