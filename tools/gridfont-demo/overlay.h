// The text drawn over the scene: every feature of gridfont once.
#ifndef GRIDFONT_DEMO_OVERLAY_H
#define GRIDFONT_DEMO_OVERLAY_H

namespace gridfont_demo {

// Where the probe string was drawn: picture pixels, origin top-left, and the
// colour it was drawn in.
struct TextProbe {
    const char *text;
    int x, y, width, height;
    int r, g, b;
};

// Draws the text layer for a picture of width x height. The host's scene
// state is current and stays so.
TextProbe drawOverlay(int width, int height);

}  // namespace gridfont_demo

#endif
