// Command line of gridfont-spacing-figure.
#ifndef GRIDFONT_SPACING_FIGURE_OPTIONS_H
#define GRIDFONT_SPACING_FIGURE_OPTIONS_H

#include <cstdio>
#include <string>

#include "command_line.h"
#include "spacing_figure.h"

namespace spacing_figure {

// Values that stand when no option replaces them. The help text repeats the default output name,
// so keep both in step; parseOptions fills the input paths.
struct Options {
    std::string outputPath = "spacing.png";
    FigureInput input;
};

using ParseResult = gridfont_common::ParseResult<Options>;

ParseResult parseOptions(int argc, char **argv);
void printUsage(std::FILE *out);
void printHelp(std::FILE *out);

}  // namespace spacing_figure

#endif
