// Where the installed fonts are: beside the build tree's executable,
// relative to an installed executable, or under the install prefix. All
// three fonts (gridfont-default.tga, gridfont-mono.tga, gridfont-sdf.tga)
// live in that one directory.
#ifndef GRIDFONT_DEMO_FONT_PATH_H
#define GRIDFONT_DEMO_FONT_PATH_H

#include <string>
#include <vector>

namespace gridfont_demo {

// The places looked at for the font file `name`, in order.
std::vector<std::string> fontCandidates(const std::string &name);

// The first candidate that is a file, or empty.
std::string findFont(const std::string &name);

}  // namespace gridfont_demo

#endif
