/*
 * Turns the command line into Options and checks as much of it as can be known before the font is
 * opened. parseOptions reads the options one by one, then the single font path, then applies the
 * rules that tie options together. completeGeometry holds the checks on the whole image; it runs
 * here when the cell width was given, and main calls it again once the face has settled the width.
 * The first problem found ends the parse with its message.
 */
#include "options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

namespace gridfont_make {

using gridfont_common::badUsage;
using gridfont_common::badValue;
using gridfont_common::parseInt;
using gridfont_common::parseLong;
using gridfont_common::ParseStatus;

namespace {

// Values above the range of a char cannot collide with a short option's letter, nor with the ':'
// and '?' that getopt_long returns on errors.
constexpr int kAllowMissing = 0x100;  // long options without a short one
constexpr int kDistanceField = 0x101;
// The help text and the message for a bad spread spell out 4 and 2 to 32 as literals, so a change
// here has to be made there too.
constexpr int kDefaultSpread = 4;
constexpr int kMinSpread = 2;  // FreeType's range for the "sdf" module's spread
constexpr int kMaxSpread = 32;

// Reads -s, "HEIGHT" or "WIDTHxHEIGHT", into `o`: empty, or why not.
std::string readCellSize(const char *text, Options &o) {
    int width = 0, height = 0;
    // An x in the text decides which form is meant, and so which parser and which message apply.
    const bool pair = std::strpbrk(text, "xX") != nullptr;
    if (pair ? !gridfont_common::parsePair(text, parseInt, width, height) : !parseInt(text, height))
        return std::string("cell size '") + text +
               "' is not a whole number of texels, HEIGHT or WIDTHxHEIGHT, e.g. 32 or 16x32";
    std::string error = checkCellSide(height, "cell height");
    if (error.empty() && pair) error = checkCellSide(width, "cell width");
    // `o` is written only after both sides pass. Width 0 means "not given" and leaves the choice
    // to the face; storing it also lets a later "-s 32" undo an earlier "-s 16x32".
    if (error.empty()) {
        o.cellWidth = pair ? width : 0;
        o.cellHeight = height;
    }
    return error;
}

}  // namespace

// Builds `g` from the options and the given cell width, then lets resolveGrid check or choose the
// grid. `o` is left as it was, so the call can be repeated with another width. Returns an empty
// string on success, otherwise the message.
std::string completeGeometry(const Options &o, int cellWidth, Geometry &g) {
    g = Geometry{cellWidth, o.cellHeight, o.rows, o.cols};
    std::string error = resolveGrid(g, !o.gridGiven);
    if (!error.empty()) return error;
    // The field takes the spread from both sides of a cell, and at least one texel must remain for
    // the ink. Spread 4 needs 8 texels, so 8x16 cells are refused and 16x16 cells keep 8. Spread 0
    // means plain coverage and skips the test.
    if (o.fieldSpread > 0 && 2 * o.fieldSpread >= std::min(g.cellWidth, g.cellHeight)) {
        return "a distance field that spreads " + std::to_string(o.fieldSpread) + " texels each way leaves no room in " +
               std::to_string(g.cellWidth) + "x" + std::to_string(g.cellHeight) +
               " cells; give larger cells or a smaller spread";
    }
    return {};
}

void printUsage(std::FILE *out) {
    std::fputs("Usage: gridfont-make [OPTION]... FONT -o OUTPUT.tga\n", out);
}

// Takes the stream as a parameter and starts with the usage line, so that line is worded in one
// place. Defaults and limits appear here as plain text and must be kept in step with the code.
void printHelp(std::FILE *out) {
    printUsage(out);
    std::fputs(
        "Rasterise a TrueType/OpenType FONT into a TGA image of 256 glyph cells for gridfont.\n"
        "Code 0 is the top-left cell; codes run row by row, left to right.\n"
        "\n"
        "  -o, --output=FILE       write the image to FILE (required)\n"
        "  -s, --size=H|WxH        cell height H in texels, which the face's line (ascent\n"
        "                          to descent) fills (default 32); a proportional face\n"
        "                          gets square cells, a monospaced one cells of its own\n"
        "                          aspect (the power of two nearest its advance).\n"
        "                          WxH sets both sides.\n"
        "  -g, --grid=ROWSxCOLS    cells per column x per row, product 256 (default:\n"
        "                          16x16 if the image fits, else the squarest that does)\n"
        "  -c, --codepage=NAME     characters of the byte codes: iso-8859-1 (default), cp437, cp1252\n"
        "  -d, --depth=BITS        8: grey coverage, drawn in the text colour (default);\n"
        "                          32: white BGRA with the coverage in alpha\n"
        "      --distance-field[=SPREAD]\n"
        "                          texels hold the distance to the outline instead of\n"
        "                          coverage: 128 on it, more inside, 0 at SPREAD texels\n"
        "                          outside (2 to 32, default 4); 8-bit only. The\n"
        "                          field needs SPREAD texels around the ink, so the\n"
        "                          line fills the cell's height less 2 x SPREAD.\n"
        "  -f, --face=INDEX        face of a font collection (default 0)\n"
        "      --allow-missing     write the image even if FONT has no glyph for any of\n"
        "                          A-Z, a-z, 0-9 (without it, that fails)\n"
        "  -h, --help              show this help and exit\n"
        "\n"
        "Cell sides are powers of two, and the image must be a power of two from 2 to\n"
        "512 on each side: a cell holds at most 1024 texels (32x32, 16x32, 16x64, ...).\n"
        "Glyphs are drawn from unhinted outlines at one baseline; the em shrinks below\n"
        "the line only as far as needed to keep every glyph's ink in its cell. Box\n"
        "drawing and block characters fill their cells, so in a monospaced face they\n"
        "join. After the pixels every image carries a metrics block (a TGA 2.0\n"
        "developer field, which other TGA readers skip): advances, each glyph's place\n"
        "in its cell, the line, kerning pairs. See docs/font-metrics.md.\n"
        "Codes whose character FONT lacks stay empty; how many there are is reported\n"
        "on standard error. A font without a Unicode character map (a symbol font, say)\n"
        "lacks them all.\n"
        "\n"
        "Examples (D=/usr/share/fonts/truetype/dejavu):\n"
        "  gridfont-make -o sans.tga $D/DejaVuSans.ttf\n"
        "      32x32 cells, 16x16 of them in a 512x512 image; the line is 32 texels\n"
        "  gridfont-make -c cp437 -o console.tga $D/DejaVuSansMono.ttf\n"
        "      a monospaced face: 16x32 cells in a 256x512 image, box drawing joins\n"
        "  gridfont-make -s 16 -g 8x32 -o small.tga $D/DejaVuSans.ttf\n"
        "      16x16 cells in a 512x128 image, for fontLoadEx(\"small.tga\", 8, 32)\n"
        "\n"
        "Exit status: 0 on success, 1 if the font or the output fails, 2 on bad usage.\n",
        out);
}

// Options may be repeated, and the last one wins. Checks that involve several options wait until
// the loop is over, so the order in which they are given does not matter.
ParseResult parseOptions(int argc, char **argv) {
    static const option kLong[] = {
        {"output", required_argument, nullptr, 'o'},
        {"size", required_argument, nullptr, 's'},
        {"grid", required_argument, nullptr, 'g'},
        {"codepage", required_argument, nullptr, 'c'},
        {"depth", required_argument, nullptr, 'd'},
        {"face", required_argument, nullptr, 'f'},
        {"allow-missing", no_argument, nullptr, kAllowMissing},
        {"distance-field", optional_argument, nullptr, kDistanceField},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    ParseResult result;
    Options &o = result.options;
    opterr = 0;  // messages are ours
    // Without this a second call in the same process would carry on from where the first one
    // stopped.
    optind = 0;  // full reinitialisation in glibc
    for (;;) {
        // The leading ':' makes a missing argument come back as ':' and not as '?', so
        // getoptFailure can tell it from an unknown option.
        const int c = getopt_long(argc, argv, ":o:s:g:c:d:f:h", kLong, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'o': o.outputPath = optarg; break;
        case 's':
            if (std::string error = readCellSize(optarg, o); !error.empty()) return badValue(std::move(error));
            break;
        case 'g':
            if (!gridfont_common::parsePair(optarg, parseInt, o.rows, o.cols))
                return badValue(std::string("grid '") + optarg + "' is not of the form ROWSxCOLS, e.g. 16x16");
            // Records that the grid came from the user: completeGeometry then checks it as it
            // stands and does not choose one.
            o.gridGiven = true;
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
            // FreeType reads the bits above the low 16 of a face index as a named instance of a
            // variable font, so the number is held to 65535.
            if (!parseLong(optarg, o.faceIndex) || o.faceIndex < 0 || o.faceIndex > 0xFFFF)
                return badValue(std::string("face index '") + optarg + "' is not a number from 0 to 65535");
            break;
        case kAllowMissing: o.allowMissing = true; break;
        case kDistanceField:
            // The default goes in first because the argument is optional and `optarg` is null
            // without one. It must be attached with '=': in "--distance-field 8" the 8 is taken
            // for a font file.
            o.fieldSpread = kDefaultSpread;
            if (optarg != nullptr && (!parseInt(optarg, o.fieldSpread) || o.fieldSpread < kMinSpread ||
                                      o.fieldSpread > kMaxSpread))
                return badValue(std::string("distance field spread '") + optarg +
                                "' is not a whole number of texels from 2 to 32");
            break;
        // Returns at once, so nothing after -h is looked at and the font and output need not be
        // given; a bad value before it is still reported.
        case 'h': result.status = ParseStatus::Help; return result;
        default: return gridfont_common::getoptFailure(c, argv);
        }
    }
    // getopt_long has moved the arguments that are not options to the end by now, so the font may
    // stand before, between or after the options. Exactly one must be left.
    if (optind >= argc) return badUsage("no font file given");
    if (argc - optind > 1) return badUsage(std::string("more than one font file given: '") + argv[optind + 1] + "'");
    o.fontPath = argv[optind];
    // An empty name, as from -o "", counts as no output file too.
    if (o.outputPath.empty()) return badUsage("no output file given (-o FILE)");
    // With the width known the whole image can be checked now; otherwise
    // once the face has said whether it is monospaced.
    std::string error;
    // Scratch space: only the message matters here, and the resolved grid is dropped because main
    // works it out again.
    Geometry g;
    if (o.cellWidth != 0) error = completeGeometry(o, o.cellWidth, g);
    // Tested only when the geometry passed, so an earlier message is not overwritten.
    if (error.empty() && o.fieldSpread > 0 && o.depth != 8)
        error = "a distance field is 8-bit grey; --depth 32 cannot hold one";
    if (!error.empty()) return badValue(std::move(error));
    return result;
}

}  // namespace gridfont_make
