/*
 * Fills rectangles, checks for GL errors and reads pixels back in the current GL context. The
 * clear colour and the pack alignment stay as set here.
 */
#include "framebuffer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace gridfont_common {

void clearRect(int x, int y, int w, int h, Rgb colour) {
    // glClear ignores the viewport and covers the whole buffer unless the scissor box limits it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(colour.r, colour.g, colour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

std::string finishDrawing() {
    glFinish();
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return {};
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", error);
    return std::string("GL reported error ") + code + " while drawing";
}

std::vector<std::uint8_t> readFramebufferRgb(int width, int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    const std::size_t rows = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> bottomUp(stride * rows);
    // The default alignment of 4 would pad a 5-pixel row from 15 bytes to 16 and overrun the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's first row is the bottom one; a picture's is the top one.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (std::size_t y = 0; y < rows; ++y) {
        // Of 3 rows, y = 0 takes row 2 and y = 2 takes row 0.
        const auto from = bottomUp.begin() + static_cast<std::ptrdiff_t>((rows - 1 - y) * stride);
        std::copy(from, from + static_cast<std::ptrdiff_t>(stride),
                  topDown.begin() + static_cast<std::ptrdiff_t>(y * stride));
    }
    return topDown;
}

}  // namespace gridfont_common
