// gridfont-make: rasterises a TrueType/OpenType font into the 256-cell TGA
// glyph grid that gridfont loads.
#include <cstdio>
#include <string>

#include "options.h"
#include "rasteriser.h"
#include "tga_writer.h"

int main(int argc, char **argv) {
    using namespace gridfont_make;
    const ParseResult parsed = parseOptions(argc, argv);
    if (const int status = gridfont_common::reportOutcome("gridfont-make", parsed, printUsage, printHelp);
        status >= 0)
        return status;
    const Options &o = parsed.options;

    GlyphImage image;
    std::string error;
    if (!rasterise(o, image, error)) {
        std::fprintf(stderr, "gridfont-make: %s\n", error.c_str());
        return 1;
    }
    if (!writeFileAtomically(o.outputPath, encodeTga(image, o.depth), error)) {
        std::fprintf(stderr, "gridfont-make: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
