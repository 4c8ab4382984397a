#include "options.h"

#include <getopt.h>

namespace gridfont_make {

using gridfont_common::badUsage;
using gridfont_common::badValue;
using gridfont_common::parseInt;
using gridfont_common::parseLong;
using gridfont_common::ParseStatus;

namespace {

constexpr int kGlyphs = 256;
constexpr int kAllowMissing = 0x100;  // a long option without a short one
constexpr int kMaxImage = 512;

bool isPowerOfTwoImageSide(long long n) { return n >= 2 && n <= kMaxImage && (n & (n - 1)) == 0; }

}  // namespace

std::string checkGeometry(int rows, int cols, int cellSize) {
    if (rows <= 0 || cols <= 0 || rows > kGlyphs || cols > kGlyphs || rows * cols != kGlyphs) {
        return "grid " + std::to_string(rows) + "x" + std::to_string(cols) +
               " does not hold 256 cells; use one of 1x256, 2x128, 4x64, 8x32, 16x16, 32x8, "
               "64x4, 128x2, 256x1";
    }
    if (cellSize <= 0) return "cell size " + std::to_string(cellSize) + " is not a positive number of pixels";
    const long long width = static_cast<long long>(cols) * cellSize;
    const long long height = static_cast<long long>(rows) * cellSize;
    if (!isPowerOfTwoImageSide(width) || !isPowerOfTwoImageSide(height)) {
        return "grid " + std::to_string(rows) + "x" + std::to_string(cols) + " with " +
               std::to_string(cellSize) + " px cells gives a " + std::to_string(width) + "x" +
               std::to_string(height) +
               " image; width and height must each be a power of two from 2 to 512";
    }
    return {};
}

void printUsage(std::FILE *out) {
    std::fputs("Usage: gridfont-make [OPTION]... FONT -o OUTPUT.tga\n", out);
}

void printHelp(std::FILE *out) {
    printUsage(out);
    std::fputs(
        "Rasterise a TrueType/OpenType FONT into a TGA image of 256 glyph cells for gridfont.\n"
        "Code 0 is the top-left cell; codes run row by row, left to right.\n"
        "\n"
        "  -o, --output=FILE       write the image to FILE (required)\n"
        "  -s, --size=PIXELS       width and height of one cell (default 32)\n"
        "  -g, --grid=ROWSxCOLS    cells per column x per row, product 256 (default 16x16)\n"
        "  -c, --codepage=NAME     characters of the byte codes: iso-8859-1 (default), cp437, cp1252\n"
        "  -d, --depth=BITS        8: grey coverage, drawn in the text colour (default);\n"
        "                          32: white BGRA with the coverage in alpha\n"
        "  -f, --face=INDEX        face of a font collection (default 0)\n"
        "      --allow-missing     write the image even if FONT has no glyph for any of\n"
        "                          A-Z, a-z, 0-9 (without it, that fails)\n"
        "  -h, --help              show this help and exit\n"
        "\n"
        "cols x size and rows x size must each be a power of two from 2 to 512.\n"
        "Codes whose character FONT lacks stay empty; how many there are is reported\n"
        "on standard error. A font without a Unicode character map (a symbol font, say)\n"
        "lacks them all.\n"
        "Exit status: 0 on success, 1 if the font or the output fails, 2 on bad usage.\n",
        out);
}

ParseResult parseOptions(int argc, char **argv) {
    static const option kLong[] = {
        {"output", required_argument, nullptr, 'o'}, {"size", required_argument, nullptr, 's'},
        {"grid", required_argument, nullptr, 'g'},   {"codepage", required_argument, nullptr, 'c'},
        {"depth", required_argument, nullptr, 'd'},  {"face", required_argument, nullptr, 'f'},
        {"allow-missing", no_argument, nullptr, kAllowMissing},
        {"help", no_argument, nullptr, 'h'},         {nullptr, 0, nullptr, 0},
    };
    ParseResult result;
    Options &o = result.options;
    opterr = 0;  // messages are ours
    optind = 0;  // full reinitialisation in glibc
    for (;;) {
        const int c = getopt_long(argc, argv, ":o:s:g:c:d:f:h", kLong, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'o': o.outputPath = optarg; break;
        case 's':
            if (!parseInt(optarg, o.cellSize))
                return badValue(std::string("cell size '") + optarg + "' is not a whole number");
            break;
        case 'g':
            if (!gridfont_common::parsePair(optarg, parseInt, o.rows, o.cols))
                return badValue(std::string("grid '") + optarg + "' is not of the form ROWSxCOLS, e.g. 16x16");
            break;
        case 'c':
            if (!parseCodePage(optarg, o.codePage))
                return badValue(std::string("unknown code page '") + optarg +
                                "'; use iso-8859-1, cp437 or cp1252");
            break;
        case 'd':
            if (!parseInt(optarg, o.depth) || (o.depth != 8 && o.depth != 32))
                return badValue(std::string("depth '") + optarg + "' is not 8 or 32");
            break;
        case 'f':
            if (!parseLong(optarg, o.faceIndex) || o.faceIndex < 0 || o.faceIndex > 0xFFFF)
                return badValue(std::string("face index '") + optarg + "' is not a number from 0 to 65535");
            break;
        case kAllowMissing: o.allowMissing = true; break;
        case 'h': result.status = ParseStatus::Help; return result;
        default: return gridfont_common::getoptFailure(c, argv);
        }
    }
    if (optind >= argc) return badUsage("no font file given");
    if (argc - optind > 1) return badUsage(std::string("more than one font file given: '") + argv[optind + 1] + "'");
    o.fontPath = argv[optind];
    if (o.outputPath.empty()) return badUsage("no output file given (-o FILE)");
    std::string geometry = checkGeometry(o.rows, o.cols, o.cellSize);
    if (!geometry.empty()) return badValue(std::move(geometry));
    return result;
}

}  // namespace gridfont_make
