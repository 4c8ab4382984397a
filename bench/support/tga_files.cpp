/*
 * Builds TGA images, each held in memory and also written to a temporary directory. header() lays
 * down the 18 header bytes, the caller appends pixels, and write() stores the result and notes its
 * path for removal at normal exit. all() and fonts() each build their set on first use and return
 * that same set afterwards.
 */
#include "tga_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>

namespace tgafiles {
namespace {

std::string tempDir;
std::vector<std::string> written;

// The files go first, because rmdir removes only an empty directory.
void removeAll() {
    for (const std::string &path : written) std::remove(path.c_str());
    if (!tempDir.empty()) rmdir(tempDir.c_str());
}

const std::string &directory() {
    if (tempDir.empty()) {
        // mkdtemp replaces the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/gridfont-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        tempDir = pattern;
        // Registered once, when the directory is made. Exit handlers and static destructors run in
        // reverse order, so registering after tempDir and written were constructed means both
        // still exist when removeAll runs.
        std::atexit(removeAll);
    }
    return tempDir;
}

// The header of an uncompressed image, origin bottom-left.
Image header(const char *name, int w, int h, int depth) {
    Image im{name, directory() + "/" + name + ".tga", w, h, depth, {}};
    std::vector<unsigned char> &b = im.bytes;
    // The zeros left standing mean no ID field, no colour map and an origin at 0, 0.
    b.assign(18, 0);
    b[2] = depth == 8 ? 3 : 2;  // grey or true colour, uncompressed
    // Sizes are little-endian: a width of 512 is stored as 0, 2.
    b[12] = static_cast<unsigned char>(w & 0xFF);
    b[13] = static_cast<unsigned char>(w >> 8);
    b[14] = static_cast<unsigned char>(h & 0xFF);
    b[15] = static_cast<unsigned char>(h >> 8);
    b[16] = static_cast<unsigned char>(depth);
    b[17] = depth == 32 ? 8 : 0;  // alpha bits
    return im;
}

void write(const Image &im) {
    // Noted before the file is opened, so that a partly written one is removed too.
    written.push_back(im.path);
    std::FILE *f = std::fopen(im.path.c_str(), "wb");
    if (f == nullptr || std::fwrite(im.bytes.data(), 1, im.bytes.size(), f) != im.bytes.size() ||
        std::fclose(f) != 0) {
        throw std::runtime_error("cannot write " + im.path);
    }
}

Image make(const char *name, int w, int h, int depth) {
    Image im = header(name, w, h, depth);
    // Pixels that differ everywhere, so a misplaced byte shows.
    uint32_t s = 0x12345678u ^ static_cast<uint32_t>(w * 31 + depth);
    for (size_t i = 0; i < im.pixelBytes(); ++i) {
        // Wraps modulo 2^32. The top byte is used because the low bits of such a generator repeat
        // after short periods. The seed depends only on width and depth, so the bytes are the same
        // in every run.
        s = s * 1664525u + 1013904223u;
        im.bytes.push_back(static_cast<unsigned char>(s >> 24));
    }
    write(im);
    return im;
}

std::vector<unsigned char> readFile(const std::string &path) {
    std::vector<unsigned char> b;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) throw std::runtime_error("cannot open " + path);
    unsigned char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) b.insert(b.end(), chunk, chunk + n);
    std::fclose(f);
    return b;
}

}  // namespace

const std::vector<Image> &all() {
    static const std::vector<Image> images = [] {
        std::vector<Image> v;
        v.push_back(make("rgba512", 512, 512, 32));
        v.push_back(make("rgb512", 512, 512, 24));
        v.push_back(make("gray512", 512, 512, 8));
        v.push_back(make("rgba256", 256, 256, 32));
        return v;
    }();
    return images;
}

const std::vector<Image> &fonts(const std::string &grey) {
    // The first successful call fixes the set; a different path passed later has no effect.
    static const std::vector<Image> images = [&grey] {
        const std::vector<unsigned char> file = readFile(grey);
        // at() throws for a file shorter than the fields read here.
        const auto at = [&](size_t i) { return static_cast<int>(file.at(i)); };
        const int w = at(12) + 256 * at(13), h = at(14) + 256 * at(15);
        // The metrics block after the pixels is left out of the images made
        // from it.
        if (at(0) != 0 || at(1) != 0 || at(2) != 3 || at(16) != 8 || (at(17) & 0x30) != 0 ||
            file.size() < 18 + static_cast<size_t>(w) * static_cast<size_t>(h)) {
            throw std::runtime_error(grey + " is not an uncompressed bottom-up 8-bit TGA file");
        }
        // The pixels start at 18 only because the check above demands an empty ID field and no
        // colour map.
        const unsigned char *g = file.data() + 18;
        std::vector<Image> v;
        Image rgba = header("font32", w, h, 32), rgb = header("font24", w, h, 24), gray = header("font8", w, h, 8);
        for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
            // The grey value becomes alpha over white here, while the 24-bit and 8-bit images
            // carry it as colour.
            rgba.bytes.insert(rgba.bytes.end(), {255, 255, 255, g[i]});  // B, G, R, A
            rgb.bytes.insert(rgb.bytes.end(), {g[i], g[i], g[i]});
            gray.bytes.push_back(g[i]);
        }
        // Written before the moves below, which take the paths and bytes away.
        for (Image *im : {&rgba, &rgb, &gray}) write(*im);
        v.push_back(std::move(rgba));
        v.push_back(std::move(rgb));
        v.push_back(std::move(gray));
        return v;
    }();
    return images;
}

const Image &byName(const std::string &name) {
    // Searches all() only, not the fonts() images. The reference stays valid because that vector
    // is static and const.
    for (const Image &im : all()) {
        if (im.name == name) return im;
    }
    throw std::runtime_error("no image " + name);
}

}  // namespace tgafiles
