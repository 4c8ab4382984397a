#include "tga_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tgafiles {
namespace {

std::string tempDir;

void removeAll() {
    for (const Image &im : all()) std::remove(im.path.c_str());
    if (!tempDir.empty()) rmdir(tempDir.c_str());
}

Image make(const std::string &dir, const char *name, int w, int h, int depth) {
    Image im{name, dir + "/" + name + ".tga", w, h, depth, {}};
    std::vector<unsigned char> &b = im.bytes;
    b.assign(18, 0);
    b[2] = depth == 8 ? 3 : 2;  // grey or true colour, uncompressed
    b[12] = static_cast<unsigned char>(w & 0xFF);
    b[13] = static_cast<unsigned char>(w >> 8);
    b[14] = static_cast<unsigned char>(h & 0xFF);
    b[15] = static_cast<unsigned char>(h >> 8);
    b[16] = static_cast<unsigned char>(depth);
    b[17] = depth == 32 ? 8 : 0;  // alpha bits; origin bottom-left
    // Pixels that differ everywhere, so a misplaced byte shows.
    uint32_t s = 0x12345678u ^ static_cast<uint32_t>(w * 31 + depth);
    for (size_t i = 0; i < im.pixelBytes(); ++i) {
        s = s * 1664525u + 1013904223u;
        b.push_back(static_cast<unsigned char>(s >> 24));
    }
    std::FILE *f = std::fopen(im.path.c_str(), "wb");
    if (f == nullptr || std::fwrite(b.data(), 1, b.size(), f) != b.size() || std::fclose(f) != 0) {
        throw std::runtime_error("cannot write " + im.path);
    }
    return im;
}

}  // namespace

const std::vector<Image> &all() {
    static const std::vector<Image> images = [] {
        char pattern[] = "/tmp/gridfont-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        tempDir = pattern;
        std::vector<Image> v;
        v.push_back(make(tempDir, "rgba512", 512, 512, 32));
        v.push_back(make(tempDir, "rgb512", 512, 512, 24));
        v.push_back(make(tempDir, "gray512", 512, 512, 8));
        v.push_back(make(tempDir, "rgba256", 256, 256, 32));
        return v;
    }();
    static const bool cleanup = (std::atexit(removeAll), true);
    (void)cleanup;
    return images;
}

const Image &byName(const std::string &name) {
    for (const Image &im : all()) {
        if (im.name == name) return im;
    }
    throw std::runtime_error("no image " + name);
}

}  // namespace tgafiles
