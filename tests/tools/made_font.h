// A font made by the built gridfont-make for a test, read back from its
// file: the TGA header, the texels and the metrics block.
#ifndef GRIDFONT_TESTS_TOOLS_MADE_FONT_H
#define GRIDFONT_TESTS_TOOLS_MADE_FONT_H

#include <string>
#include <vector>

#include "metrics_reader.h"
#include "process.h"

namespace tooltest {

// The DejaVu faces the tests make fonts from.
inline const std::string kSansTtf = GRIDFONT_SANS_TTF;
inline const std::string kMonoTtf = GRIDFONT_MONO_TTF;
inline const std::string kSerifTtf = GRIDFONT_SERIF_TTF;

struct MadeFont {
    Outcome outcome;
    std::string path;
    std::string file;
    int width = 0, height = 0, depth = 0;
    Block block;
    std::string blockError;  // empty when the block read back

    // Empty when the maker succeeded and its block read back; otherwise
    // what went wrong.
    std::string failure() const;
    std::size_t pixelsEnd() const;
    // The texel at (x, y), y = 0 the picture's top row: the grey value, or
    // the alpha of a BGRA image.
    int texel(int x, int y) const;
    // The texel (x, y) of the cell of `code`, y = 0 its top row, in the
    // grid and cell size the block gives.
    int cellTexel(int code, int x, int y) const;
};

// Runs gridfont-make with `args`, then `ttf` if given, and "-o `path`", and
// reads what it wrote.
MadeFont makeFont(const std::string &path, std::vector<std::string> args, const std::string &ttf = "");

}  // namespace tooltest

#endif
