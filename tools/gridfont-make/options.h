// Command line of gridfont-make.
#ifndef GRIDFONT_MAKE_OPTIONS_H
#define GRIDFONT_MAKE_OPTIONS_H

#include <cstdio>
#include <string>

#include "code_pages.h"
#include "command_line.h"

namespace gridfont_make {

struct Options {
    std::string fontPath;
    std::string outputPath;
    int cellSize = 32;  // pixels, width and height of one cell
    int rows = 16;
    int cols = 16;
    CodePage codePage = CodePage::Latin1;
    int depth = 8;  // 8: grey coverage; 32: white BGRA, coverage in alpha
    long faceIndex = 0;
    bool allowMissing = false;  // write the font even without A-Z, a-z, 0-9
};

using ParseResult = gridfont_common::ParseResult<Options>;

ParseResult parseOptions(int argc, char **argv);

void printUsage(std::FILE *out);
void printHelp(std::FILE *out);

// Empty when rows x cols and the cell size make an image the loader accepts,
// otherwise the reason why not.
std::string checkGeometry(int rows, int cols, int cellSize);

}  // namespace gridfont_make

#endif
