#include "load/pixels.h"

#include <cstdint>
#include <cstring>

namespace gridfont {
namespace {

// The exchange runs over every pixel of the image, so 4-byte pixels are
// taken four at a time as a vector of 32-bit words (GCC's generic vectors:
// SSE2 registers on x86_64, four plain words on the 32-bit build) and
// copied in and out with memcpy, so alignment never matters; a plain loop
// does the rest. The word form assumes little-endian byte order; elsewhere
// the plain loop does it all.
void swapBytes02(unsigned char *p, size_t pixels, size_t bpp) {
    for (const unsigned char *end = p + pixels * bpp; p != end; p += bpp) {
        const unsigned char b = p[0];
        p[0] = p[2];
        p[2] = b;
    }
}

void swapWords(unsigned char *p, size_t pixels) {
    size_t i = 0;
    for (; pixels - i >= 4; i += 4) {
        Words4 w;
        std::memcpy(&w, p + 4 * i, sizeof w);
        w = swappedRedBlue(w);
        std::memcpy(p + 4 * i, &w, sizeof w);
    }
    swapBytes02(p + 4 * i, pixels - i, 4);
}

}  // namespace

void swapRedBlue(unsigned char *p, size_t pixels, int bpp) {
    if (bpp == 4 && kLittleEndian) return swapWords(p, pixels);
    if (bpp == 3 || bpp == 4) swapBytes02(p, pixels, static_cast<size_t>(bpp));
}

void makeUpright(unsigned char *data, int width, int height, int bpp, bool topDown, bool rightToLeft) {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bpp);
    if (topDown) {
        unsigned char tmp[512 * 4];
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            unsigned char *a = data + static_cast<size_t>(top) * row;
            unsigned char *b = data + static_cast<size_t>(bottom) * row;
            for (size_t k = 0; k < row; k += sizeof tmp) {
                const size_t n = row - k < sizeof tmp ? row - k : sizeof tmp;
                std::memcpy(tmp, a + k, n);
                std::memcpy(a + k, b + k, n);
                std::memcpy(b + k, tmp, n);
            }
        }
    }
    if (rightToLeft) {
        const size_t px = static_cast<size_t>(bpp);
        for (int y = 0; y < height; ++y) {
            unsigned char *r = data + static_cast<size_t>(y) * row;
            for (int left = 0, right = width - 1; left < right; ++left, --right) {
                unsigned char t[4];
                std::memcpy(t, r + static_cast<size_t>(left) * px, px);
                std::memcpy(r + static_cast<size_t>(left) * px, r + static_cast<size_t>(right) * px, px);
                std::memcpy(r + static_cast<size_t>(right) * px, t, px);
            }
        }
    }
}

}  // namespace gridfont
