// Command line of gridfont-sizes-figure.
#ifndef GRIDFONT_SIZES_FIGURE_OPTIONS_H
#define GRIDFONT_SIZES_FIGURE_OPTIONS_H

#include <cstdio>
#include <string>

#include "command_line.h"
#include "sizes_figure.h"

namespace sizes_figure {

struct Options {
    // Stays in force without -o; the help text repeats this name.
    std::string outputPath = "sizes.png";
    FigureInput input;
};

using ParseResult = gridfont_common::ParseResult<Options>;

// Uses getopt's global state, so calls must not run at the same time.
ParseResult parseOptions(int argc, char **argv);
void printUsage(std::FILE *out);
void printHelp(std::FILE *out);

}  // namespace sizes_figure

#endif
