// gridfont-sizes-figure: draws the README's "Sizes" figure (see
// sizes_figure.h) and saves it as a PNG.
#include <cstdio>
#include <string>

#include "figure_options.h"
#include "png_writer.h"
#include "sizes_figure.h"

int main(int argc, char **argv) {
    using namespace sizes_figure;
    const ParseResult parsed = parseOptions(argc, argv);
    // A status of 0 or more is the exit code, and a negative one means carry on.
    if (const int status = gridfont_common::reportOutcome("gridfont-sizes-figure", parsed, printUsage, printHelp);
        status >= 0)
        return status;
    const Options &o = parsed.options;

    Figure figure;
    std::string error = drawSizesFigure(o.input, figure);
    // The PNG is written only if drawing left no error, and writePng reports into the same string,
    // so one message serves both.
    const bool ok = error.empty() && gridfont_common::writePng(o.outputPath, figure.picture.width,
                                                               figure.picture.height, figure.picture.rgb, error);
    if (!ok) {
        std::fprintf(stderr, "gridfont-sizes-figure: %s\n", error.c_str());
        return 1;
    }
    // Printed only once the PNG is saved, so a failed run lists no boxes.
    for (const RowBox &row : figure.rows)
        std::printf("row %s %d %d %d %d\n", row.key.c_str(), row.x, row.y, row.width, row.height);
    // w and h count source pixels, so the printed size is multiplied out: 40 wide at scale 8
    // prints 320.
    for (const Inset &i : figure.insets)
        std::printf("inset %s %d %d %d %d %d %d %d\n", i.key, i.x, i.y, i.w * i.scale, i.h * i.scale, i.scale, i.fromX,
                    i.fromY);
    std::printf("wrote %s (%dx%d)\n", o.outputPath.c_str(), figure.picture.width, figure.picture.height);
    return 0;
}
