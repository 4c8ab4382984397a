// A strict reader of the metrics block for the tests of gridfont-make: it
// takes a file as the maker writes it (the pixels, then the block, the
// developer directory with its one tag, the footer) and refuses anything
// else, where the library's loader would only skip the block.
#ifndef GRIDFONT_TESTS_TOOLS_METRICS_READER_H
#define GRIDFONT_TESTS_TOOLS_METRICS_READER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tooltest {

struct Block {
    int rows = 0, cols = 0, cellWidth = 0, cellHeight = 0;
    int imageKind = -1, fieldEdge = -1, flags = -1;
    std::int32_t fieldSpread = 0, baseline = 0, ascent = 0, descent = 0, em = 0;
    struct Code {
        std::int32_t advance = 0, left = 0;
        std::uint32_t flags = 0;
    };
    std::array<Code, 256> codes{};
    struct Pair {
        int left = 0, right = 0, value = 0;
    };
    std::vector<Pair> pairs;

    // The pair's adjustment, 0 when the block has none.
    int kerning(int left, int right) const;
};

// Reads the block of `file`, whose pixel data ends at `pixelsEnd`. Empty on
// success, otherwise what is wrong.
std::string readBlock(const std::string &file, std::size_t pixelsEnd, Block &block);

}  // namespace tooltest

#endif
