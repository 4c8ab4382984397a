/*
 * Holds the process's one library record and derives from it and `font` what a layout needs.
 * setFontData only swaps the data and marks it changed; the templates are rebuilt when
 * currentSpacing next finds its cached key out of date.
 */
#include "state/library.h"

namespace gridfont {
namespace {

Library g_library;

}  // namespace

Library &library() { return g_library; }

const Spacing &currentSpacing() {
    FontSlot &slot = *g_library.current;
    SpacingCache &c = slot.spacing;
    const int mode = g_library.settings.spacing;
    const bool kerning = g_library.settings.kerning;
    // One key per slot: going from size 12 to 16 and back rebuilds twice. The generation stands in
    // for comparing the font data itself.
    if (!c.valid || c.mode != mode || c.size != font.size || c.kerning != kerning ||
        c.generation != slot.generation || c.cellU != font.cellU || c.cellV != font.cellV) {
        buildSpacing(c.spacing, slot.data, mode, font.size, font.cellU, font.cellV, kerning);
        c.valid = true;
        c.mode = mode;
        c.kerning = kerning;
        c.size = font.size;
        c.generation = slot.generation;
        c.cellU = font.cellU;
        c.cellV = font.cellV;
    }
    return c.spacing;
}

LayoutParams layoutParams(int x, int y, bool hasLimit, int limit) {
    const LineStyle &line = g_library.line;
    // Points into the current slot's cache, so a later rebuild there changes the spacing under
    // these params.
    return LayoutParams{&currentSpacing(), readerFor(g_library.settings.encoding),
                        font.size,         x,
                        y,                 font.regionOn != 0,
                        font.regionX,      font.regionY,
                        font.regionW,      font.regionH,
                        hasLimit,          limit,
                        line.wrapWords,    line.align};
}

void setFontData(const FontData &data) {
    g_library.loaded.data = data;
    ++g_library.loaded.generation;
    g_library.current = &g_library.loaded;
}

}  // namespace gridfont
