// A PNG a tool wrote, read back as RGB for the tests to look at.
#ifndef GRIDFONT_TESTS_TOOLS_PNG_READER_H
#define GRIDFONT_TESTS_TOOLS_PNG_READER_H

#include <cstdint>
#include <string>
#include <vector>

namespace tooltest {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // top row first
    struct Pixel {
        int r, g, b;
        bool operator==(const Pixel &o) const { return r == o.r && g == o.g && b == o.b; }
        bool operator!=(const Pixel &o) const { return !(*this == o); }
    };
    Pixel at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// False when the file is missing or not a PNG.
bool readPng(const std::string &path, Picture &out);

}  // namespace tooltest

#endif
