// Command line of gridfont-demo.
#ifndef GRIDFONT_DEMO_OPTIONS_H
#define GRIDFONT_DEMO_OPTIONS_H

#include <cstdio>
#include <string>

#include "command_line.h"

namespace gridfont_demo {

struct Options {
    std::string outputPath = "gridfont-demo.png";
    int width = 800;
    int height = 600;
    std::string fontPath;  // empty: the default font
    bool probe = false;    // print where the text, its panels and scene points lie
    bool noText = false;   // leave the strings out, for comparison
};

using ParseResult = gridfont_common::ParseResult<Options>;

ParseResult parseOptions(int argc, char **argv);
void printUsage(std::FILE *out);
void printHelp(std::FILE *out);

}  // namespace gridfont_demo

#endif
