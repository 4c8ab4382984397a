// Font images made for the benchmarks: uncompressed TGA files written into
// a fresh temporary directory that is removed again at exit.
#ifndef GRIDFONT_BENCH_TGA_FILES_H
#define GRIDFONT_BENCH_TGA_FILES_H

#include <string>
#include <vector>

namespace tgafiles {

struct Image {
    std::string name;  // short label, e.g. "rgba512"
    std::string path;
    int width;
    int height;
    int depth;                        // bits per pixel
    std::vector<unsigned char> bytes; // the whole file
    size_t pixelBytes() const { return static_cast<size_t>(width) * height * (depth / 8); }
};

// The four inputs: 512 x 512 at 32, 24 and 8 bits, and 256 x 256 at 32, of
// pixels that differ everywhere. Written on the first call.
const std::vector<Image> &all();
const Image &byName(const std::string &name);

// A real font at the three depths: `grey`, an uncompressed 8-bit TGA file
// (the default font), as it is ("font8"), as white with its grey for alpha
// ("font32") and as white on black ("font24"). Written on the first call.
const std::vector<Image> &fonts(const std::string &grey);

}  // namespace tgafiles

#endif
