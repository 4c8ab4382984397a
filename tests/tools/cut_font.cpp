/*
 * Works out from a TGA's header fields alone where its pixels end.
 */
#include "cut_font.h"

#include <cstddef>

namespace tooltest {

std::string pixelsOnly(const std::string &tga) {
    if (tga.size() < 18) return tga;
    const auto byte = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(tga[at])); };
    const auto u16 = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
    // With no ID field, 16 x 32 at 32 bits keeps 18 + 2048 bytes; substr stops early if fewer
    // exist.
    return tga.substr(0, 18 + byte(0) + u16(12) * u16(14) * (byte(16) / 8));
}

}  // namespace tooltest
