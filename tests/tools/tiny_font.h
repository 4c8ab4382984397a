// A tiny TrueType font made in memory, so tests can give gridfont-make faces
// with exactly the characters (and character maps) they need: every glyph is
// the same filled box.
#ifndef GRIDFONT_TESTS_TOOLS_TINY_FONT_H
#define GRIDFONT_TESTS_TOOLS_TINY_FONT_H

#include <cstdint>
#include <string>
#include <vector>

namespace tooltest {

// One subtable of the font's character map: the platform and encoding IDs of
// the sfnt format (3, 1 is Windows Unicode; 3, 0 is Windows Symbol) and the
// codes it maps, each to a box glyph of its own. `names`, if given, names
// those glyphs in the same order; without any names the font has none.
struct CharMap {
    std::uint16_t platform = 3;
    std::uint16_t encoding = 1;
    std::vector<std::uint16_t> codes;
    std::vector<std::string> names;
};

CharMap unicodeMap(std::vector<std::uint16_t> codes, std::vector<std::string> names = {});
CharMap symbolMap(std::vector<std::uint16_t> codes);

// The font file's bytes. With no maps at all the font has no character map.
std::string tinyTrueType(const std::vector<CharMap> &maps);

// The codes of a string, for CharMap::codes.
std::vector<std::uint16_t> codesOf(const std::string &chars);

}  // namespace tooltest

#endif
