/*
 * Turns the command line into Options and prints the usage and help texts. parseOptions lets -h
 * end the parsing at once; otherwise exactly two paths must remain after the options, the coverage
 * font first.
 */
#include "figure_options.h"

#include <getopt.h>

namespace sizes_figure {

void printUsage(std::FILE *out) { std::fputs("Usage: gridfont-sizes-figure [OPTION]... FONT.tga FIELD.tga\n", out); }

void printHelp(std::FILE *out) {
    printUsage(out);
    std::fputs(
        "Draw a line of the coverage font FONT.tga at 6 to 14 px with\n"
        "GRIDFONT_FILTER_LINEAR beside the same with GRIDFONT_FILTER_MIPMAP, one word\n"
        "of the 10 px lines magnified 8 times, and below them one word at an em of\n"
        "96 px from FONT.tga and from the distance-field font FIELD.tga. Both fonts\n"
        "need their metrics block (gridfont-make writes it). Runs headless and saves\n"
        "a PNG.\n"
        "\n"
        "  -o, --output=FILE     PNG to write (default sizes.png)\n"
        "  -h, --help            show this help and exit\n"
        "\n"
        "On standard output one line per row gives the box of its text, in picture\n"
        "pixels from the top-left corner: \"row NAME X Y WIDTH HEIGHT\"; one line per\n"
        "magnified piece gives where it lies and where its pixels come from:\n"
        "\"inset NAME X Y WIDTH HEIGHT SCALE FROM-X FROM-Y\".\n",
        out);
}

ParseResult parseOptions(int argc, char **argv) {
    static const option kLong[] = {
        {"output", required_argument, nullptr, 'o'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    ParseResult result;
    Options &o = result.options;
    // Keeps getopt from printing its own messages; getoptFailure makes the result instead.
    opterr = 0;
    // With glibc, 0 rather than 1 also resets getopt's internal state, so a second call starts
    // afresh.
    optind = 0;
    for (;;) {
        // The leading colon makes a missing argument come back as ':' instead of '?'.
        const int c = getopt_long(argc, argv, ":o:h", kLong, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'o': o.outputPath = optarg; break;
        case 'h': result.status = gridfont_common::ParseStatus::Help; return result;
        default: return gridfont_common::getoptFailure(c, argv);
        }
    }
    // glibc's getopt_long moves the other arguments behind the options, so "a.tga -o x.png b.tga"
    // leaves two here.
    if (argc - optind != 2) return gridfont_common::badUsage("give the coverage font and the distance-field font");
    o.input.fontPath = argv[optind];
    o.input.fieldPath = argv[optind + 1];
    // The default is not empty, so this catches an explicit "--output=".
    if (o.outputPath.empty()) return gridfont_common::badUsage("the output path is empty");
    return result;
}

}  // namespace sizes_figure
