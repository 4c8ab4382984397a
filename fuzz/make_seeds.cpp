// Writes the seed corpora of the fuzz targets: make_seeds <dir> fills
// <dir>/tga, <dir>/string and <dir>/glyph_map (created if missing). Seeds
// named "regress-..." are inputs that once broke something.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "load/metrics_format.h"
#include "string_input.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds small input files in memory and writes them into three directories below one root, one
// file per case. main stores the root here and makes the directories before it runs tgaSeeds,
// stringSeeds and gridSeeds, since put creates no directory. Each generator assembles a byte
// vector, from a Tga image, from string parameters with text behind them or from two integers, and
// hands it to put with a file name. A name used twice in one directory would overwrite the earlier
// seed.
std::string g_root;

// EEXIST counts as success, which lets the program run again over the same directories; it is also
// the answer when the name belongs to a plain file.
bool makeDir(const std::string &path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

// Opening with "wb" empties an existing file, so a second run replaces its seeds. An empty vector
// skips fwrite, as its data pointer may be null, and leaves a file of zero bytes.
void put(const std::string &corpus, const std::string &name, const Bytes &bytes) {
    const std::string path = g_root + "/" + corpus + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())) {
        std::fprintf(stderr, "make_seeds: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

// ---- TGA ------------------------------------------------------------------

struct Tga {
    std::uint8_t idLength = 0;
    std::uint8_t colorMapType = 0;
    std::uint8_t imageType = 2;
    std::uint32_t origin = 0;  // bytes 8-11; the reader seeds mix it into the pixel count
    // The defaults make a 2 x 2 image of 32 bits: 2 x 2 x 4 = 16 pixel bytes behind an 18-byte
    // header, 34 in all. Several seeds below count on these numbers.
    int width = 2;
    int height = 2;
    std::uint8_t depth = 32;
    std::uint8_t descriptor = 0;
    long pixelBytes = -1;  // -1: exactly width x height x depth / 8
    int trailing = 0;

    Bytes bytes() const {
        Bytes b(18, 0);
        b[0] = idLength;
        b[1] = colorMapType;
        b[2] = imageType;
        for (int i = 0; i < 4; ++i) b[8 + i] = static_cast<std::uint8_t>(origin >> (8 * i));
        b[12] = static_cast<std::uint8_t>(width);
        b[13] = static_cast<std::uint8_t>(width >> 8);
        b[14] = static_cast<std::uint8_t>(height);
        b[15] = static_cast<std::uint8_t>(height >> 8);
        b[16] = depth;
        b[17] = descriptor;
        for (int i = 0; i < idLength; ++i) b.push_back(static_cast<std::uint8_t>('I'));
        // Zero is a real request, for no pixels, so just a negative pixelBytes asks for the
        // computed size. depth / 8 rounds down: depth 15 counts one byte a pixel and depth 0 none.
        const long n = pixelBytes >= 0 ? pixelBytes : static_cast<long>(width) * height * (depth / 8);
        for (long i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(i * 37 + 11));
        for (int i = 0; i < trailing; ++i) b.push_back(0xEE);
        return b;
    }
};

namespace mf = gridfont::metrics_format;

// Stores the low 16 bits, low byte first. b must already hold at + 2 bytes, for operator[] neither
// grows nor checks it. Negative values arrive as two's complement: -4 becomes FC FF.
void put16(Bytes &b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes &b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A font with a metrics block after its pixels: cells of `cell` texels in a
// 16 x 16 grid, every code advancing `advance` 1/64 texels, and `pairs`
// kerning pairs; then the developer directory and the TGA 2.0 footer.
Bytes withMetrics(int cell, std::int32_t advance, int pairs, bool monospace, std::uint8_t kind) {
    Tga t;
    // The 16 x 16 grid fixes the image size: with cell 8 it is 128 x 128, one byte a pixel, so the
    // metrics block begins at 18 + 16384 = 16402.
    t.width = t.height = 16 * cell;
    t.depth = 8;
    Bytes b = t.bytes();
    const std::size_t fieldAt = b.size();
    Bytes field(mf::kMinFieldSize + static_cast<std::size_t>(pairs) * mf::kPairSize, 0);
    for (int i = 0; i < 4; ++i) field[static_cast<std::size_t>(mf::kMagicAt + i)] = static_cast<std::uint8_t>(mf::kMagic[i]);
    put16(field, mf::kVersionAt, mf::kVersion);
    put16(field, mf::kHeaderSizeAt, mf::kHeaderSize);
    put16(field, mf::kRowsAt, 16);
    put16(field, mf::kColsAt, 16);
    put16(field, mf::kCellWidthAt, static_cast<unsigned>(cell));
    put16(field, mf::kCellHeightAt, static_cast<unsigned>(cell));
    field[mf::kImageKindAt] = kind;
    field[mf::kFieldEdgeAt] = kind == mf::kDistanceField ? 128 : 0;
    put16(field, mf::kFlagsAt, monospace ? mf::kFlagMonospace : 0);
    put32(field, mf::kFieldSpreadAt, kind == mf::kDistanceField ? 4 * mf::kUnit : 0);
    // Multiplying before dividing keeps fractions of a texel: with cell 1, a quarter is kUnit / 4,
    // where cell / 4 would be 0. With cell 8 the ascent is 6 texels and the descent 2, which
    // together fill the cell.
    put32(field, mf::kBaselineAt, static_cast<std::uint32_t>(cell * mf::kUnit / 4));
    put32(field, mf::kAscentAt, static_cast<std::uint32_t>(cell * mf::kUnit * 3 / 4));
    put32(field, mf::kDescentAt, static_cast<std::uint32_t>(cell * mf::kUnit / 4));
    put32(field, mf::kEmAt, static_cast<std::uint32_t>(cell * mf::kUnit * 7 / 8));
    put32(field, mf::kEntrySizeAt, mf::kEntrySize);
    put32(field, mf::kPairCountAt, static_cast<std::uint32_t>(pairs));
    for (int c = 0; c < mf::kCodes; ++c) {
        const std::size_t at = mf::kHeaderSize + static_cast<std::size_t>(c) * mf::kEntrySize;
        put32(field, at + mf::kAdvanceAt, static_cast<std::uint32_t>(advance));
        put32(field, at + mf::kLeftAt, static_cast<std::uint32_t>(-cell * mf::kUnit / 8));
        put32(field, at + mf::kCodeFlagsAt, c == 0 ? 0 : mf::kCodeHasGlyph);
    }
    const int half = pairs / 2;  // 'A', then 'T', before the first capitals
    // For the small counts used here the pairs ascend by left, then right code, with none twice:
    // six give AA, AB, AC, TA, TB, TC. Each value is 1/16 texel more negative than the last.
    for (int i = 0; i < pairs; ++i) {
        const std::size_t at = mf::kMinFieldSize + static_cast<std::size_t>(i) * mf::kPairSize;
        field[at + mf::kPairLeftAt] = static_cast<std::uint8_t>(i < half ? 'A' : 'T');
        field[at + mf::kPairRightAt] = static_cast<std::uint8_t>('A' + (i < half ? i : i - half));
        put16(field, at + mf::kPairValueAt, static_cast<unsigned>(-(i + 1) * mf::kUnit / 16));
    }
    b.insert(b.end(), field.begin(), field.end());
    // Each offset is the length of b just before its block is appended, so the appends and the
    // offsets must keep this order.
    const std::size_t dirAt = b.size();
    Bytes dir(12, 0);
    put16(dir, 0, 1);
    put16(dir, 2, mf::kTag);
    put32(dir, 4, static_cast<std::uint32_t>(fieldAt));
    put32(dir, 8, static_cast<std::uint32_t>(field.size()));
    b.insert(b.end(), dir.begin(), dir.end());
    // The first four bytes, the extension area's offset, stay 0 for none. With 18 bytes of
    // signature the footer has 26, and it must come last because readers look for it at the end of
    // the file.
    Bytes footer(8, 0);
    put32(footer, 4, static_cast<std::uint32_t>(dirAt));
    const char signature[] = "TRUEVISION-XFILE.";
    footer.insert(footer.end(), signature, signature + sizeof signature);  // with its NUL
    b.insert(b.end(), footer.begin(), footer.end());
    return b;
}

// The origin value that makes the reader seeds' pixel count `pixels`.
std::uint32_t originFor(const Tga &t, std::int32_t pixels) {
    // XOR with the same product a second time gives pixels back: a 2 x 2 image and 3 pixels give 4
    // ^ 3 = 7, and 7 ^ 4 = 3. Width and height must be final before this is called.
    return static_cast<std::uint32_t>(t.width * t.height) ^ static_cast<std::uint32_t>(pixels);
}

void tgaSeeds() {
    for (int depth : {8, 24, 32}) {
        for (int type : {2, 3}) {
            // Bits 0x10 and 0x20 choose the corner the pixels start from, so these four values
            // cover every corner. The names show them in decimal, as in desc48.
            for (std::uint8_t desc : {0x00, 0x20, 0x10, 0x30}) {
                Tga t;
                t.width = 4;
                t.height = 2;
                t.depth = static_cast<std::uint8_t>(depth);
                t.imageType = static_cast<std::uint8_t>(type);
                t.descriptor = desc;
                put("tga", "ok-d" + std::to_string(depth) + "-t" + std::to_string(type) + "-desc" +
                               std::to_string(desc), t.bytes());
            }
        }
    }
    Tga id;
    id.idLength = 5;
    put("tga", "ok-image-id", id.bytes());
    id.idLength = 255;
    put("tga", "ok-image-id-255", id.bytes());
    Tga extra;
    extra.trailing = 26;
    put("tga", "ok-trailing-bytes", extra.bytes());
    Tga tall;
    tall.width = 2;
    tall.height = 512;
    tall.depth = 8;
    put("tga", "ok-2x512-grey", tall.bytes());
    Tga font;
    font.width = font.height = 16;
    font.depth = 8;
    font.descriptor = 0x08;  // alpha bits, not consulted
    put("tga", "ok-16x16-grey", font.bytes());

    // Fonts with a metrics block: proportional, monospaced, a distance field,
    // and one whose advances and kerning lie at the edges of what a reader
    // accepts.
    put("tga", "ok-metrics-8", withMetrics(8, 5 * mf::kUnit + 16, 6, false, mf::kCoverage));
    put("tga", "ok-metrics-mono-2", withMetrics(2, 2 * mf::kUnit, 0, true, mf::kCoverage));
    put("tga", "ok-metrics-field-4", withMetrics(4, 3 * mf::kUnit, 2, false, mf::kDistanceField));
    put("tga", "ok-metrics-far-1", withMetrics(1, mf::kMaxPlacementCells * mf::kUnit, 8, false, mf::kCoverage));

    auto variant = [](auto change) {
        Tga t;
        change(t);
        return t.bytes();
    };
    put("tga", "kind-colour-map", variant([](Tga &t) { t.colorMapType = 1; }));
    put("tga", "kind-type-1", variant([](Tga &t) { t.imageType = 1; }));
    put("tga", "kind-type-10", variant([](Tga &t) { t.imageType = 10; }));
    put("tga", "kind-colour-map-depth-16", variant([](Tga &t) { t.colorMapType = 1; t.depth = 16; }));
    // A fixed 64 bytes keeps the file small whatever the header claims: width 1 needs 8 bytes, 300
    // needs 2400 and 1024 needs 8192, while width 0 needs none.
    for (int w : {0, 1, 300, 1024}) put("tga", "size-width-" + std::to_string(w), variant([w](Tga &t) { t.width = w; t.pixelBytes = 64; }));
    put("tga", "size-height-1024", variant([](Tga &t) { t.height = 1024; t.pixelBytes = 64; }));
    put("tga", "size-300-depth-16", variant([](Tga &t) { t.width = 300; t.depth = 16; t.pixelBytes = 0; }));
    for (int d : {15, 16, 0, 255}) put("tga", "depth-" + std::to_string(d), variant([d](Tga &t) { t.depth = static_cast<std::uint8_t>(d); t.pixelBytes = 16; }));
    put("tga", "data-one-short", variant([](Tga &t) { t.pixelBytes = 15; }));
    put("tga", "data-none", variant([](Tga &t) { t.pixelBytes = 0; }));
    {
        Tga t;
        t.pixelBytes = 16;
        Bytes b = t.bytes();
        // Patched after serialising, so the file keeps its 34 bytes while the header now accounts
        // for 18 + 1 + 16 = 35.
        b[0] = 1;  // an image-ID byte announced but taken from the pixels
        put("tga", "data-id-not-written", b);
    }
    Bytes header = Tga().bytes();
    put("tga", "short-empty", Bytes());
    put("tga", "short-17", Bytes(header.begin(), header.begin() + 17));
    put("tga", "short-3", Bytes(header.begin(), header.begin() + 3));
    put("tga", "short-header-only", Bytes(header.begin(), header.begin() + 18));

    // Pixel-reader counts (see fuzz_tga.cpp).
    const struct {
        const char *name;
        // At depth 32 the image holds 4 pixels in 16 bytes, so 3 asks for less and 64 for more
        // than is there. The overflow counts are the smallest whose byte size passes INT_MAX:
        // 536870912 x 4 = 2147483648 and 715827883 x 3 = 2147483649.
        std::int32_t pixels;
        std::uint8_t depth;
    } readers[] = {
        {"reader-zero", 0, 32},          {"reader-negative", -1, 24},
        {"reader-int-min", INT_MIN, 8},  {"reader-overflow-rgba", INT_MAX / 4 + 1, 32},
        {"reader-overflow-rgb", INT_MAX / 3 + 1, 24}, {"reader-fewer", 3, 32},
        {"reader-more", 64, 32},         {"reader-depth-16", 4, 16},
    };
    for (const auto &r : readers) {
        Tga t;
        t.depth = r.depth;
        t.pixelBytes = 16;
        t.origin = originFor(t, r.pixels);
        put("tga", r.name, t.bytes());
    }
}

// ---- String path ------------------------------------------------------------

void stringSeed(const std::string &name, const stringinput::Params &p, const std::string &text) {
    // The parameters take the first kHeader bytes; the text follows with neither length nor
    // terminator and runs to the end of the file.
    Bytes b(stringinput::kHeader, 0);
    stringinput::write(p, b.data());
    b.insert(b.end(), text.begin(), text.end());
    put("string", name, b);
}

void stringSeeds() {
    using stringinput::Params;
    const Params plain;  // size 12 at (0, 0), 640 x 480 viewport
    auto at = [](int x, int y) {
        Params p;
        p.x = x;
        p.y = y;
        return p;
    };
    auto region = [](int x, int top, int w, int h) {
        Params p;
        p.flags = stringinput::kRegion;
        p.regionX = x;
        p.regionTop = top;
        p.regionW = w;
        p.regionH = h;
        return p;
    };

    stringSeed("lines", at(100, 200), "ab\ncd");
    stringSeed("tab", plain, "a\tb");
    stringSeed("tabs-two", plain, "a\tb\tc");
    stringSeed("bold-token", plain, "a\\b+b");
    stringSeed("empty", at(5, 5), "");
    stringSeed("long", plain, std::string(1500, 'x'));
    stringSeed("right-limit", plain, std::string(60, 'w') + "\nnext line");
    stringSeed("controls", plain, "\r\x01\x7f\x80\xe9\xff");

    stringSeed("region-wrap", region(10, 100, 50, 40), "abcdefghijklmnopqrst");
    stringSeed("region-newline", region(10, 100, 50, 40), "ab\ncd");
    stringSeed("region-low", region(10, 100, 50, 5), "abc");
    stringSeed("region-narrow", region(10, 100, 5, 100), "abcdef");
    stringSeed("region-negative", region(-20, -5, -50, -40), "abc\\c(1 2 3)d");

    // A doubled backslash is one in the file. The long numbers try the range of int: 99999999999
    // is beyond 32 bits, and 2147483648 and -2147483649 lie one past each end.
    const char *markup[] = {
        "\\c(255 0 0)red",        "\\a(0 0 255 128)blue",     "\\c(51 0 0)",
        "\\c(-10 300 0)",         "\\c( 255  0 0 )after",     "\\c(1-2-3)",
        "\\c(255,0,0)",           "\\c(255 0)",               "\\c (255 0 0)",
        "\\a(255 0 0)",           "\\c(255 0 0 dark) rest",   "\\c(255 0 0 red (dark)",
        "\\c(1\n2\t3)x",          "\\b+\\i+bold\\b-\\i-",     "\\bx",
        "\\b",                    "\\i",                      "\\q",
        "\\B+",                   "\\",                       "\\\\",
        "\\\\c(255 0 0)x",        "\\c(99999999999 0 0)",     "\\c(2147483648 -2147483649 0)",
        "\\c(255 0 0",            "\\a(1 2 3 4",              "\\c(",
        "\\a(+1 +2 +3 +4)",       "\\c(- 1 2 3)",             "\\c(0x10 0 0)",
    };
    int n = 0;
    // The number is the place in the list, 0 to 29, so a new entry belongs at the end; in the
    // middle it would rename those after it.
    for (const char *m : markup) stringSeed("markup-" + std::to_string(n++), plain, m);

    Params styled = plain;
    styled.flags = stringinput::kShadow | stringinput::kBold | stringinput::kGradient | stringinput::kItalics;
    stringSeed("styled", styled, "Styled \\c(10 20 30)text\\b-\\q");
    Params hostFar = plain;
    hostFar.flags = 64 | 128;
    stringSeed("host-state", hostFar, "host \\i+state");
    Params noViewport = plain;
    noViewport.flags = stringinput::kNoViewport;
    stringSeed("no-viewport", noViewport, "abc\\b+d");

    for (std::int32_t size : {0, -12, 1, INT_MAX, INT_MIN, 1 << 20}) {
        Params p = plain;
        p.size = size;
        stringSeed("size-" + std::to_string(size), p, "ab\n\tc\\c(1 2 3)d\\e");
        p.flags = stringinput::kRegion;
        p.regionW = p.regionH = 100;
        p.regionTop = 100;
        stringSeed("region-size-" + std::to_string(size), p, "abcdef\nghi");
    }
    Params extreme = at(INT_MAX, INT_MIN);
    extreme.viewport[0] = INT_MAX;
    extreme.viewport[2] = INT_MAX;
    stringSeed("extreme-positions", extreme, "ab\ncd\te");
    Params extremeRegion = region(INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    stringSeed("extreme-region", extremeRegion, "abcdef");

    // Text flags: the encodings, word wrap, alignment, spacing, the batch.
    auto text = [](Params p, int encoding, bool wrap, int align, int spacing, bool batch) {
        // Bits 0 and 1 hold the encoding, 2 the wrap, 3 and 4 the alignment, 5 and 6 the spacing,
        // 7 the batch. Encoding, align and spacing must stay within 0 to 3 or they run into their
        // neighbours. The wrap-centred seed gives 1 + 4 + 8 + 64 = 77.
        p.textFlags = static_cast<std::uint8_t>(encoding | (wrap ? 4 : 0) | align << 3 | spacing << 5 | (batch ? 128 : 0));
        return p;
    };
    const Params wrapRegion = region(10, 100, 50, 48);
    // The literal is split before C because a hex escape takes every hex digit that follows it,
    // and C is one. The last three bytes are the euro sign, which Latin-1 does not have.
    stringSeed("utf8-latin1", text(plain, 1, false, 0, 0, false), "caf\xC3\xA9 21\xC2\xB0" "C \xE2\x82\xAC");
    // The second character, U+25CB, has code 9 in CP437, the same number as the real tab after it.
    stringSeed("utf8-cp437", text(plain, 3, false, 0, 0, false), "\xE2\x98\xBA\xE2\x97\x8B\t\xE2\x96\x88\n");
    // In order: an overlong slash, a surrogate, a value above U+10FFFF, a stray continuation byte,
    // a byte UTF-8 never uses, and a sequence cut off by the end of the text.
    stringSeed("utf8-ill-formed", text(plain, 2, false, 0, 0, false),
               "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\x80\xFF\xE2\x82");
    stringSeed("wrap-words", text(wrapRegion, 0, true, 0, 0, false), "ab cd efgh abcdefghij  x\ny \b+zz");
    stringSeed("wrap-centred", text(wrapRegion, 1, true, 1, 2, false), "caf\xC3\xA9 au lait, tr\xC3\xA8s chaud");
    stringSeed("align-right", text(at(300, 200), 0, false, 2, 0, false), "ab  \n\tc\\c(1 2 3)d");
    stringSeed("mono", text(plain, 0, false, 0, 1, false), "mono\tspaced\nlines");
    stringSeed("proportional-region", text(wrapRegion, 0, false, 0, 2, false), "proportional text in a region");
    stringSeed("batch", text(plain, 0, false, 0, 0, true), "batched \b+text\nwith lines");
    stringSeed("batch-region", text(wrapRegion, 1, true, 1, 2, true), "batched, wrapped and centred");
    // A line that is nothing but a backslash ending the text once looped for ever.
    stringSeed("wrap-trailing-backslash", text(wrapRegion, 0, true, 0, 0, false), "ab\n\\");
    stringSeed("align-trailing-backslash", text(at(100, 100), 0, false, 1, 0, false), "\\");
    // A centred PROPORTIONAL line at a size near INT_MAX / 2 once gave the
    // scissor box a negative width: its left edge wrapped.
    Params huge = text(at(1296911693, 1296911693), 1, true, 1, 2, false);
    // Either number fits an int, but x plus size is 2593823321, past INT_MAX at 2147483647.
    huge.size = 1296911628;
    huge.viewport[0] = -183347713;
    huge.viewport[1] = 1302364291;
    huge.viewport[2] = huge.viewport[3] = 1296911693;
    stringSeed("regress-centred-box-wraps", huge, std::string(38, 'M'));
    // ... and an empty batched one: how far a quad starts left of its pen,
    // a bound, wrapped negative.
    Params left = text(at(5066061, -1425995948), 0, false, 3, 2, true);
    left.size = 1296911628;
    left.viewport[0] = 1296911693;
    left.viewport[1] = left.viewport[2] = left.viewport[3] = 0;
    stringSeed("regress-left-reach-wraps", left, "");
}

// ---- Glyph map --------------------------------------------------------------

void gridSeeds() {
    // The first nine multiply to 256, and so does -16 x -16, though both factors are negative.
    // 65536 x 65536 is 2^32, which becomes 0 in a 32-bit product, and INT_MAX x INT_MAX becomes 1
    // there.
    const std::int32_t grids[][2] = {
        {1, 256}, {2, 128}, {4, 64}, {8, 32}, {16, 16}, {32, 8}, {64, 4}, {128, 2}, {256, 1},
        {0, 0}, {-16, -16}, {256, 0}, {0, 16}, {10, 10}, {16, 15}, {1, 1}, {3, 7},
        {512, 1}, {300, 300}, {INT_MAX, INT_MAX}, {1, INT_MAX}, {INT_MAX, 1}, {INT_MIN, 16},
        {65536, 65536}, {1 << 24, 3},
    };
    for (const auto &g : grids) {
        Bytes b(8);
        fuzzutil::putLe32(b.data(), g[0]);
        fuzzutil::putLe32(b.data() + 4, g[1]);
        put("glyph_map", "grid-" + std::to_string(g[0]) + "x" + std::to_string(g[1]), b);
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <dir>\n");
        return 2;
    }
    g_root = argv[1];
    // The empty entry is the root itself and must stand first, because mkdir does not create
    // parents.
    for (const char *d : {"", "/tga", "/string", "/glyph_map"}) {
        if (!makeDir(g_root + d)) {
            std::fprintf(stderr, "make_seeds: cannot create %s%s\n", g_root.c_str(), d);
            return 1;
        }
    }
    tgaSeeds();
    stringSeeds();
    gridSeeds();
    return 0;
}
