// Where the default font is: next to the build tree's executable, relative
// to an installed executable, or under the install prefix.
#ifndef GRIDFONT_DEMO_FONT_PATH_H
#define GRIDFONT_DEMO_FONT_PATH_H

#include <string>
#include <vector>

namespace gridfont_demo {

// The places looked at, in order.
std::vector<std::string> defaultFontCandidates();

// The first candidate that exists, or empty.
std::string findDefaultFont();

}  // namespace gridfont_demo

#endif
