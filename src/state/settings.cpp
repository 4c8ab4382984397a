#include "state/settings.h"

#include "gridfont.h"

namespace {

int g_spacing = GRIDFONT_SPACING_CELL;

}  // namespace

int gridfont::spacingMode() { return g_spacing; }

void fontSpacing(int mode) {
    switch (mode) {
        case GRIDFONT_SPACING_CELL:
        case GRIDFONT_SPACING_MONO:
        case GRIDFONT_SPACING_PROPORTIONAL: g_spacing = mode; break;
        default: break;  // unknown: the mode stays
    }
}
