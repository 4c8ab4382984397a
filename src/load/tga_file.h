// Reading a font image: an uncompressed true-colour or grey TGA file, into
// an upright image in GL component order. No GL here.
#ifndef GRIDFONT_TGA_FILE_H
#define GRIDFONT_TGA_FILE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace gridfont {

// The GL pixel formats of the three depths (GL_RGBA, GL_RGB, GL_ALPHA), as
// texFormat and the upload take them.
constexpr int32_t kFormatRGBA = 0x1908;
constexpr int32_t kFormatRGB = 0x1907;
constexpr int32_t kFormatAlpha = 0x1906;

struct FreeDeleter {
    void operator()(unsigned char *p) const { std::free(p); }
};
using PixelBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A whole image, upright (first row the picture's bottom). Its colours are
// in GL component order (red first) unless `blueFirst`: then as the file
// stores them, for a pass that exchanges red and blue as it reads them.
struct TgaImage {
    PixelBuffer data;
    int width = 0;
    int height = 0;
    int bpp = 0;         // bytes per pixel: 1, 3 or 4
    int32_t format = 0;  // kFormat*
    bool blueFirst = false;
};

// The file at `path` opened for reading, if it is a regular file (a
// directory would open and then fail to read, a device could be read for
// ever); null otherwise.
File openFontFile(const char *path);

// The image of an open font file, or the negative GRIDFONT_ERR_* code that
// says why not. `dataEnd` is where the pixel data ends in the file. The
// colours stay as stored (blueFirst) for the caller's pass over them.
int readTga(std::FILE *file, TgaImage &image, long &dataEnd);

// `pixels` pixels of `bpp` bytes in one read from the stream's position,
// as stored, or with `redFirst` red first: a malloc'ed buffer, or null when
// the data is short, memory runs out, `pixels` is 0 or less or the byte
// count would not fit an int.
PixelBuffer readPixels(std::FILE *file, int pixels, int bpp, bool redFirst = true);

// A side the loader takes: a power of two from 2 to 512.
constexpr bool acceptedSide(int n) { return n >= 2 && n <= 512 && (n & (n - 1)) == 0; }

// The format of a depth of 8, 24 or 32 bits.
constexpr int32_t formatOfDepth(int depth) {
    return depth == 32 ? kFormatRGBA : depth == 24 ? kFormatRGB : kFormatAlpha;
}

}  // namespace gridfont

#endif
