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
    Coverage coverage;
    std::string error;
    const bool rasterised = rasterise(o, image, coverage, error);
    if (coverage.missing > 0) {
        std::fprintf(stderr, "gridfont-make: %d of %d printable codes of %s %s no glyph in '%s'\n",
                     coverage.missing, coverage.printable, codePageName(o.codePage),
                     coverage.missing == 1 ? "has" : "have", o.fontPath.c_str());
    }
    if (!rasterised) {
        std::fprintf(stderr, "gridfont-make: %s\n", error.c_str());
        return 1;
    }
    if (!writeFileAtomically(o.outputPath, encodeTga(image, o.depth), error)) {
        std::fprintf(stderr, "gridfont-make: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
