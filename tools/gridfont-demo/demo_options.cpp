/*
 * Turns the command line into a ParseResult: options overwrite the defaults in Options as
 * getopt_long meets them, and the first bad one ends the parse with a usage error. Stray arguments
 * and an empty output path are checked after the loop, once all options have been read.
 */
#include "demo_options.h"

#include <getopt.h>

#include <cstring>

namespace gridfont_demo {

using gridfont_common::badUsage;

namespace {

// The help text and the range message spell these limits out, so change them together.
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;
constexpr int kMaxSide = 4096;

// One side of "WIDTHxHEIGHT": one to five digits, nothing else.
bool parseSide(const char *text, int &value) {
    const std::size_t length = std::strlen(text);
    // Five digits keep v at 99999 or less, so it cannot overflow an int. The picture limits are
    // applied later, in parseOptions().
    if (length == 0 || length > 5) return false;
    int v = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // "1024" builds up as 1, 10, 102, 1024. value is set only once every character has passed.
        v = v * 10 + (text[i] - '0');
    }
    value = v;
    return true;
}

}  // namespace

void printUsage(std::FILE *out) { std::fputs("Usage: gridfont-demo [OPTION]...\n", out); }

void printHelp(std::FILE *out) {
    printUsage(out);
    std::fputs(
        "Draw a lit 3-D scene with gridfont text over it in a headless GL context\n"
        "and save the picture as a PNG.\n"
        "\n"
        "  -o, --output=FILE     PNG to write (default gridfont-demo.png)\n"
        "  -s, --size=WxH        picture size in pixels, at least 640x480 (default 800x600)\n"
        "  -f, --font=FILE       font image for the page's text (default: the installed\n"
        "                        default font); the title and the console are drawn\n"
        "                        from the installed distance-field and monospaced fonts\n"
        "      --no-text         leave out the strings: the scene and the panels behind\n"
        "                        the text only\n"
        "      --probe           print the box of every string and panel drawn, and\n"
        "                        points of the scene (picture pixels, origin top-left)\n"
        "  -h, --help            show this help and exit\n",
        out);
}

ParseResult parseOptions(int argc, char **argv) {
    // Long-only options start at 256, above any character code, so they cannot collide with a
    // short option's letter.
    enum { kProbe = 256, kNoText };
    static const option kLong[] = {
        {"output", required_argument, nullptr, 'o'}, {"size", required_argument, nullptr, 's'},
        {"font", required_argument, nullptr, 'f'},   {"probe", no_argument, nullptr, kProbe},
        {"no-text", no_argument, nullptr, kNoText},  {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    ParseResult result;
    Options &o = result.options;
    // Silences getopt's own messages; failures are reported through the returned result instead.
    opterr = 0;
    // Zero makes glibc restart its scan from scratch, so the function can be called more than
    // once.
    optind = 0;
    for (;;) {
        // The leading colon makes a missing argument return ':' and an unknown option '?'; both
        // end in the default case.
        const int c = getopt_long(argc, argv, ":o:s:f:h", kLong, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'o': o.outputPath = optarg; break;
        case 'f': o.fontPath = optarg; break;
        case kProbe: o.probe = true; break;
        case kNoText: o.noText = true; break;
        case 's':
            if (!gridfont_common::parsePair(optarg, parseSide, o.width, o.height))
                return badUsage(std::string("size '") + optarg + "' is not of the form WIDTHxHEIGHT, e.g. 800x600");
            // Each side is checked by itself and the limits are inclusive: 640x480 passes, while
            // 480x640 fails on its width.
            if (o.width < kMinWidth || o.height < kMinHeight || o.width > kMaxSide || o.height > kMaxSide)
                return badUsage(std::string("size '") + optarg + "' must be from 640x480 to 4096x4096");
            break;
        // Returns at once, leaving later arguments unread: "--help --size=10x10" gives help, the
        // reverse order a usage error.
        case 'h': result.status = gridfont_common::ParseStatus::Help; return result;
        default: return gridfont_common::getoptFailure(c, argv);
        }
    }
    // glibc moves non-option arguments behind the options, so optind now points at the first of
    // them.
    if (optind < argc) return badUsage(std::string("unexpected argument '") + argv[optind] + "'");
    // Reached by "--output=", which getopt accepts as an empty argument.
    if (o.outputPath.empty()) return badUsage("the output path is empty");
    return result;
}

}  // namespace gridfont_demo
