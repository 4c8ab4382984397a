// A font file cut right after its pixel data: without its metrics block or
// anything else that follows the pixels.
#ifndef GRIDFONT_TESTS_TOOLS_CUT_FONT_H
#define GRIDFONT_TESTS_TOOLS_CUT_FONT_H

#include <string>

namespace tooltest {

// The bytes of the TGA `tga` up to the end of its pixels (header, ID field,
// width x height pixels of its depth); all of it if it is shorter.
std::string pixelsOnly(const std::string &tga);

}  // namespace tooltest

#endif
