// The text drawn over the scene: a product page for gridfont, set with the
// library's own features (three faces, spacing, kerning, shadow, gradient,
// markup, regions, alignment).
#ifndef GRIDFONT_DEMO_OVERLAY_H
#define GRIDFONT_DEMO_OVERLAY_H

#include <string>
#include <vector>

#include "page_fonts.h"

namespace gridfont_demo {

// A rectangle of the picture in pixels, origin top-left.
struct DrawnBox {
    std::string name;
    int x, y, width, height;
};

// What the overlay put where: the measured box of every string (for text in
// a region, the region), and the panels the host draws behind text.
struct OverlayLayout {
    std::vector<DrawnBox> text;
    std::vector<DrawnBox> panels;
};

// Draws the text layer for a picture of width x height in the faces given:
// the panels and, `withText`, the strings on them (without, the same layout
// is reported). The host's scene state is current and stays so.
OverlayLayout drawOverlay(int width, int height, const PageFaces &faces, bool withText);

}  // namespace gridfont_demo

#endif
