// Turning the pixels of a TGA file into what GL takes: red first (TGA
// stores blue, green, red and alpha), the first row in memory the
// picture's bottom row, read left to right.
#ifndef GRIDFONT_PIXELS_H
#define GRIDFONT_PIXELS_H

#include <cstddef>

namespace gridfont {

// Exchanges bytes 0 and 2 of each of `pixels` pixels of `bpp` bytes (3 or
// 4) in place.
void swapRedBlue(unsigned char *p, size_t pixels, int bpp);

// Turns rows stored top-down and columns stored right to left the right way.
void makeUpright(unsigned char *data, int width, int height, int bpp, bool topDown, bool rightToLeft);

}  // namespace gridfont

#endif
