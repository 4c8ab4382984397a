// Turning the pixels of a TGA file into what GL takes: red first (TGA
// stores blue, green, red and alpha), the first row in memory the
// picture's bottom row, read left to right.
#ifndef GRIDFONT_PIXELS_H
#define GRIDFONT_PIXELS_H

#include <cstddef>
#include <cstdint>

namespace gridfont {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kLittleEndian = true;
#else
constexpr bool kLittleEndian = false;
#endif

// Four 4-byte pixels as words (loaded with memcpy), and the same with bytes
// 0 and 2 of each exchanged, where words are little-endian.
using Words4 = uint32_t __attribute__((vector_size(16)));
inline Words4 swappedRedBlue(Words4 w) { return (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16); }

// Exchanges bytes 0 and 2 of each of `pixels` pixels of `bpp` bytes (3 or
// 4) in place.
void swapRedBlue(unsigned char *p, size_t pixels, int bpp);

// Turns rows stored top-down and columns stored right to left the right way.
void makeUpright(unsigned char *data, int width, int height, int bpp, bool topDown, bool rightToLeft);

}  // namespace gridfont

#endif
