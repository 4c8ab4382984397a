// gridfont-make: rasterises a TrueType/OpenType font into the 256-cell TGA
// glyph grid that gridfont loads, with the metrics block after the pixels.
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

    FontFile font;
    Coverage coverage;
    std::string error;
    const bool opened = openFont(o, font, coverage, error);
    if (coverage.missing > 0) {
        std::fprintf(stderr, "gridfont-make: %d of %d printable codes of %s %s no glyph in '%s'\n",
                     coverage.missing, coverage.printable, codePageName(o.codePage),
                     coverage.missing == 1 ? "has" : "have", o.fontPath.c_str());
    }
    if (!opened) {
        std::fprintf(stderr, "gridfont-make: %s\n", error.c_str());
        return 1;
    }
    // A monospaced face decides the cell's width, so only now can the
    // whole image be checked; what fails is still a matter of the options.
    Geometry geometry;
    if (std::string bad = completeGeometry(o, cellWidthFor(o, font), geometry); !bad.empty()) {
        std::fprintf(stderr, "gridfont-make: %s\n", bad.c_str());
        return 2;
    }
    GlyphImage image;
    if (!rasterise(font, o, geometry, image, error) ||
        !writeFileAtomically(o.outputPath, encodeTga(image, o.depth), error)) {
        std::fprintf(stderr, "gridfont-make: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
