/*
 * Turns the command line into a ParseResult: options go through getopt_long, then exactly two
 * operands become the font and face paths. The first error or a help request ends parsing at once,
 * so later arguments are not looked at.
 */
#include "figure_options.h"

#include <getopt.h>

namespace spacing_figure {

using gridfont_common::badUsage;

namespace {

// The size error and the help text spell these bounds out, so a change here must be made there
// too.
constexpr int kMinSize = 12;
constexpr int kMaxSize = 48;

}  // namespace

void printUsage(std::FILE *out) { std::fputs("Usage: gridfont-spacing-figure [OPTION]... FONT.tga FACE.ttf\n", out); }

void printHelp(std::FILE *out) {
    printUsage(out);
    std::fputs(
        "Draw one short paragraph in each gridfont spacing mode with the font FONT.tga\n"
        "(made by gridfont-make, so with its metrics block): CELL, MONO, PROPORTIONAL\n"
        "with the font cut right after its pixel data, PROPORTIONAL with the whole\n"
        "font, and below them the same text shaped by HarfBuzz and drawn by FreeType\n"
        "from FACE.ttf at the font's em. Runs headless and saves a PNG.\n"
        "\n"
        "  -o, --output=FILE     PNG to write (default spacing.png)\n"
        "  -s, --size=PX         text size in pixels, 12 to 48 (default 26)\n"
        "  -h, --help            show this help and exit\n"
        "\n"
        "On standard output one line per row gives the box of its text, in picture\n"
        "pixels from the top-left corner: \"row NAME X Y WIDTH HEIGHT\".\n",
        out);
}

ParseResult parseOptions(int argc, char **argv) {
    static const option kLong[] = {
        {"output", required_argument, nullptr, 'o'},
        {"size", required_argument, nullptr, 's'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    ParseResult result;
    Options &o = result.options;
    opterr = 0;
    // Zero makes glibc's getopt start afresh, so a repeated call parses from the first argument
    // again.
    optind = 0;
    for (;;) {
        // The leading colon makes a missing argument come back as ':' rather than '?', so the
        // default branch can pass on which error it was.
        const int c = getopt_long(argc, argv, ":o:s:h", kLong, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'o': o.outputPath = optarg; break;
        case 's':
            if (!gridfont_common::parseInt(optarg, o.input.size) || o.input.size < kMinSize || o.input.size > kMaxSize)
                return badUsage(std::string("size '") + optarg + "' must be a whole number from 12 to 48");
            break;
        case 'h': result.status = gridfont_common::ParseStatus::Help; return result;
        default: return gridfont_common::getoptFailure(c, argv);
        }
    }
    // getopt_long has moved the operands behind the options: for "-s 30 a.tga b.ttf" argc is 5 and
    // optind 3, which leaves the required 2.
    if (argc - optind != 2) return badUsage("give a font image and the face it was made from");
    o.input.fontPath = argv[optind];
    o.input.facePath = argv[optind + 1];
    if (o.outputPath.empty()) return badUsage("the output path is empty");
    return result;
}

}  // namespace spacing_figure
