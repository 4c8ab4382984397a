#include "demo_options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace gridfont_demo {
namespace {

constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;
constexpr int kMaxSide = 4096;

bool parseSide(const char *text, std::size_t length, int &value) {
    if (length == 0 || length > 5) return false;
    int v = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    value = v;
    return true;
}

// "WIDTHxHEIGHT"
bool parseSize(const char *text, int &width, int &height) {
    const char *x = std::strpbrk(text, "xX");
    if (x == nullptr) return false;
    return parseSide(text, static_cast<std::size_t>(x - text), width) &&
           parseSide(x + 1, std::strlen(x + 1), height);
}

ParseResult bad(std::string message) {
    ParseResult r;
    r.status = ParseStatus::BadUsage;
    r.message = std::move(message);
    return r;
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
        "  -f, --font=FILE       font image to load (default: the installed default font)\n"
        "      --probe           print the boxes of the probe text and of scene objects\n"
        "                        (picture coordinates, origin top-left)\n"
        "  -h, --help            show this help and exit\n",
        out);
}

ParseResult parseOptions(int argc, char **argv) {
    enum { kProbe = 256 };
    static const option kLong[] = {
        {"output", required_argument, nullptr, 'o'}, {"size", required_argument, nullptr, 's'},
        {"font", required_argument, nullptr, 'f'},   {"probe", no_argument, nullptr, kProbe},
        {"help", no_argument, nullptr, 'h'},         {nullptr, 0, nullptr, 0},
    };
    ParseResult result;
    Options &o = result.options;
    opterr = 0;
    optind = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, ":o:s:f:h", kLong, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'o': o.outputPath = optarg; break;
        case 'f': o.fontPath = optarg; break;
        case kProbe: o.probe = true; break;
        case 's':
            if (!parseSize(optarg, o.width, o.height))
                return bad(std::string("size '") + optarg + "' is not of the form WIDTHxHEIGHT, e.g. 800x600");
            if (o.width < kMinWidth || o.height < kMinHeight || o.width > kMaxSide || o.height > kMaxSide)
                return bad(std::string("size '") + optarg + "' must be from 640x480 to 4096x4096");
            break;
        case 'h': result.status = ParseStatus::Help; return result;
        case ':':
            return bad("option " + (optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                                : std::string(argv[optind - 1])) +
                       " needs an argument");
        default:
            return bad("unknown option " + (optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                                        : std::string(argv[optind - 1])));
        }
    }
    if (optind < argc) return bad(std::string("unexpected argument '") + argv[optind] + "'");
    if (o.outputPath.empty()) return bad("the output path is empty");
    return result;
}

}  // namespace gridfont_demo
