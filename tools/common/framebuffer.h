// Reading back what a GL context has drawn, as an RGB picture.
#ifndef GRIDFONT_COMMON_FRAMEBUFFER_H
#define GRIDFONT_COMMON_FRAMEBUFFER_H

#include <cstdint>
#include <vector>

namespace gridfont_common {

// The current context's colour buffer from (0, 0), width x height pixels:
// height rows of width * 3 bytes, top row first (as writePng takes them).
std::vector<std::uint8_t> readFramebufferRgb(int width, int height);

}  // namespace gridfont_common

#endif
