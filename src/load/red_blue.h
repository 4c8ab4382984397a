// Exchanging bytes 0 and 2 of every pixel in place: TGA stores blue, green,
// red (and alpha); GL takes red first.
#ifndef GRIDFONT_RED_BLUE_H
#define GRIDFONT_RED_BLUE_H

#include <cstddef>

namespace gridfont {

void swapRedBlue4(unsigned char *p, size_t pixels);  // 4-byte pixels
void swapRedBlue3(unsigned char *p, size_t pixels);  // 3-byte pixels

// The exchange over one row of `pixels` 3-byte pixels that also gathers
// ink: for every byte i of the row as stored, acc[i] = max(acc[i], |p[i] -
// pattern[i]|). `pattern` and `acc` are as long as the row.
void swapRedBlue3Gather(unsigned char *p, size_t pixels, const unsigned char *pattern, unsigned char *acc);
// The exchange over one row of 4-byte pixels with acc[i] = max(acc[i], p[i])
// for every byte as stored: the alpha lanes gather the coverage.
void swapRedBlue4Max(unsigned char *p, size_t pixels, unsigned char *acc);
// The same over two rows at once, p's and q's: half the trips to acc.
void swapRedBlue4Max2(unsigned char *p, unsigned char *q, size_t pixels, unsigned char *acc);
// ... without the byte shuffle a CPU may lack (what the one above falls back to).
void swapRedBlue4Max2Portable(unsigned char *p, unsigned char *q, size_t pixels, unsigned char *acc);
// acc[i] = max(acc[i], p[i]) over n bytes.
void maxInto(const unsigned char *p, size_t n, unsigned char *acc);
// The first and last of n texels of bpp bytes at p whose byte `lane` is
// above `threshold`; false when none is.
bool firstAndLastAbove(const unsigned char *p, int n, int bpp, int lane, unsigned char threshold, int &first,
                       int &last);
// Only the gathering, over n bytes.
void gatherInk(const unsigned char *p, size_t n, const unsigned char *pattern, unsigned char *acc);

}  // namespace gridfont

#endif
