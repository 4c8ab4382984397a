// Exchanging bytes 0 and 2 of every pixel in place: TGA stores blue, green,
// red (and alpha); GL takes red first.
#ifndef GRIDFONT_RED_BLUE_H
#define GRIDFONT_RED_BLUE_H

#include <cstddef>

namespace gridfont {

void swapRedBlue4(unsigned char *p, size_t pixels);  // 4-byte pixels
void swapRedBlue3(unsigned char *p, size_t pixels);  // 3-byte pixels

}  // namespace gridfont

#endif
