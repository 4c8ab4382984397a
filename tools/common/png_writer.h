// Saving an RGB picture as a PNG.
#ifndef GRIDFONT_COMMON_PNG_WRITER_H
#define GRIDFONT_COMMON_PNG_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace gridfont_common {

// `rgb` holds height rows of width * 3 bytes, top row first. False with a
// message on failure; a partly written file is removed.
bool writePng(const std::string &path, int width, int height, const std::vector<std::uint8_t> &rgb,
              std::string &error);

}  // namespace gridfont_common

#endif
