// A picture drawn with GL by a tool: plain rectangles filled, the drawing
// finished and checked, and the colour buffer read back as RGB.
#ifndef GRIDFONT_COMMON_FRAMEBUFFER_H
#define GRIDFONT_COMMON_FRAMEBUFFER_H

#include <cstdint>
#include <string>
#include <vector>

namespace gridfont_common {

// A colour, each channel 0 to 1.
struct Rgb {
    float r, g, b;
};

// height rows of width * 3 bytes, top row first.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// Fills the rectangle at (x, y), w x h, GL pixels (y up from the viewport's
// bottom), with `colour`; the scissor test is off afterwards.
void clearRect(int x, int y, int w, int h, Rgb colour);

// Waits for the drawing to end; empty if GL reported no error, otherwise
// the message "GL reported error 0x.... while drawing".
std::string finishDrawing();

// The current context's colour buffer from (0, 0), width x height pixels:
// height rows of width * 3 bytes, top row first (as writePng takes them).
std::vector<std::uint8_t> readFramebufferRgb(int width, int height);

}  // namespace gridfont_common

#endif
