// Command line of gridfont-make.
#ifndef GRIDFONT_MAKE_OPTIONS_H
#define GRIDFONT_MAKE_OPTIONS_H

#include <cstdio>
#include <string>

#include "code_pages.h"
#include "command_line.h"
#include "geometry.h"

namespace gridfont_make {

struct Options {
    std::string fontPath;
    std::string outputPath;
    int cellWidth = 0;    // texels; 0: from the face (its own aspect if monospaced, else square)
    int cellHeight = 32;  // texels: the face's line
    bool gridGiven = false;  // otherwise rows x cols are chosen to fit
    int rows = 0;
    int cols = 0;
    CodePage codePage = CodePage::Latin1;
    int depth = 8;  // 8: grey; 32: white BGRA, the texel in alpha
    long faceIndex = 0;
    bool allowMissing = false;  // write the font even without A-Z, a-z, 0-9
    int fieldSpread = 0;        // texels; 0: coverage, otherwise a distance field
};

using ParseResult = gridfont_common::ParseResult<Options>;

ParseResult parseOptions(int argc, char **argv);

void printUsage(std::FILE *out);
void printHelp(std::FILE *out);

// The image's geometry for a cell `cellWidth` wide (the options' own, or
// the one the face asks for): the grid completed and checked, and room in
// the cell for the field. Empty on success, otherwise why not (bad usage).
std::string completeGeometry(const Options &options, int cellWidth, Geometry &geometry);

}  // namespace gridfont_make

#endif
