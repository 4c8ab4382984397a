#include "rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace gridfont_make {
namespace {

struct LibraryCloser {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// FreeType's own list of error messages, built the way its documentation
// shows: the library is usually compiled without FT_Error_String texts.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
struct ErrorText {
    int code;
    const char *text;
};
constexpr ErrorText kErrorTexts[] =
#include FT_ERRORS_H

const char *errorText(FT_Error err) {
    for (const ErrorText &e : kErrorTexts) {
        if (e.text != nullptr && e.code == err) return e.text;
    }
    return nullptr;
}

std::string describe(FT_Error err) {
    const char *s = errorText(err);
    char code[32];
    std::snprintf(code, sizeof code, "FreeType error 0x%02X", static_cast<unsigned>(err));
    return s != nullptr ? std::string(s) + " (" + code + ")" : std::string(code);
}

// Extent of one rendered glyph relative to its pen position on the baseline.
struct Extent {
    int left = 0, right = 0;  // horizontal: min(0, ink left) .. max(advance, ink right)
    int ascent = 0, descent = 0;  // rows of ink above and below the baseline
    bool ink = false;
};

// Glyph metrics come from the font file; keep them in a range where the
// pixel arithmetic below cannot overflow, whatever the file says.
int clampPixels(long long v) {
    constexpr long long kLimit = 1 << 20;
    return static_cast<int>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

Extent extentOfLoaded(FT_GlyphSlot slot) {
    Extent e;
    const int advance = clampPixels((static_cast<long long>(slot->advance.x) + 63) / 64);
    const int inkLeft = clampPixels(slot->bitmap_left);
    const int inkRight = inkLeft + clampPixels(slot->bitmap.width);
    e.left = std::min(0, inkLeft);
    e.right = std::max(advance, inkRight);
    if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
        e.ink = true;
        e.ascent = clampPixels(slot->bitmap_top);
        e.descent = clampPixels(slot->bitmap.rows) - e.ascent;
    }
    return e;
}

struct Fit {
    int width = 0;  // widest horizontal extent
    int ascent = 0;
    int descent = 0;
    bool fits(int cell) const { return width <= cell && ascent + descent <= cell; }
};

constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL;

bool setSize(FT_Face face, FT_F26Dot6 height, std::string &error) {
    const FT_Error err = FT_Set_Char_Size(face, 0, height, 72, 72);
    if (err != 0) {
        error = "cannot scale the font: " + describe(err);
        return false;
    }
    return true;
}

bool measure(FT_Face face, const std::array<FT_UInt, 256> &glyphs, FT_F26Dot6 height, Fit &fit,
             std::string &error) {
    if (!setSize(face, height, error)) return false;
    fit = Fit{};
    bool anyInk = false;
    int maxAscent = 0, maxDescent = 0;
    for (FT_UInt g : glyphs) {
        if (g == 0) continue;
        if (FT_Load_Glyph(face, g, kLoadFlags) != 0) continue;  // drawn as an empty cell
        const Extent e = extentOfLoaded(face->glyph);
        fit.width = std::max(fit.width, e.right - e.left);
        if (e.ink) {
            // Ascent and descent are taken over all glyphs together: the
            // baseline is common, so a glyph reaching high and one reaching
            // low must both fit.
            maxAscent = anyInk ? std::max(maxAscent, e.ascent) : e.ascent;
            maxDescent = anyInk ? std::max(maxDescent, e.descent) : e.descent;
            anyInk = true;
        }
    }
    fit.ascent = maxAscent;
    fit.descent = maxDescent;
    return true;
}

bool openFace(FT_Library lib, const Options &o, Face &face, std::string &error) {
    const char *path = o.fontPath.c_str();
    struct stat st {};
    if (::stat(path, &st) != 0) {
        error = "cannot open font file '" + o.fontPath + "': " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "cannot open font file '" + o.fontPath + "': it is a directory";
        return false;
    }
    if (std::FILE *f = std::fopen(path, "rb")) {
        std::fclose(f);
    } else {
        error = "cannot open font file '" + o.fontPath + "': " + std::strerror(errno);
        return false;
    }

    // A negative index only asks whether FreeType knows the format, and how
    // many faces the file holds.
    FT_Face probe = nullptr;
    FT_Error err = FT_New_Face(lib, path, -1, &probe);
    if (err != 0) {
        error = "'" + o.fontPath + "' is not a font file FreeType can read: " + describe(err);
        return false;
    }
    const long faces = probe->num_faces;
    FT_Done_Face(probe);
    if (o.faceIndex >= faces) {
        error = "'" + o.fontPath + "' holds " + std::to_string(faces) + (faces == 1 ? " face" : " faces") +
                "; face index " + std::to_string(o.faceIndex) + " does not exist";
        return false;
    }

    FT_Face raw = nullptr;
    err = FT_New_Face(lib, path, o.faceIndex, &raw);
    if (err != 0) {
        error = "cannot open face " + std::to_string(o.faceIndex) + " of '" + o.fontPath + "': " + describe(err);
        return false;
    }
    face.reset(raw);
    if (!FT_IS_SCALABLE(face.get())) {
        error = "'" + o.fontPath + "' has no scalable outlines (a bitmap-only font)";
        return false;
    }
    return true;
}

constexpr char kAsciiLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool isAsciiLetterOrDigit(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

bool hasCharMap(FT_Face face, FT_Encoding encoding) {
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == encoding) return true;
    }
    return false;
}

// Whether `name` is a glyph name of the ASCII letter `c`: the letter itself
// or uniXXXX / uXXXX, each with or without a ".suffix".
bool namesLetter(std::string name, char c) {
    name = name.substr(0, name.find('.'));
    if (name.size() == 1) return name[0] == c;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    return name == std::string("uni") + hex || name == std::string("u") + hex;
}

// Symbol fonts converted from PostScript can carry their own encoding (Greek
// where ASCII has its letters) under the label of a Unicode map, so 'R'
// would draw a Rho. Such a face keeps that encoding built in as well (a
// font-specific or symbol map) and names its glyphs: when the letters the
// map finds are named, and none by its own name, the map is not Unicode.
// `example` gets one such mapping for the message.
bool unicodeMapHoldsASymbolEncoding(FT_Face face, std::string &example) {
    if (!FT_HAS_GLYPH_NAMES(face)) return false;
    if (!hasCharMap(face, FT_ENCODING_ADOBE_CUSTOM) && !hasCharMap(face, FT_ENCODING_MS_SYMBOL)) return false;
    bool named = false;
    for (const char *c = kAsciiLetters; *c != '\0'; ++c) {
        const FT_UInt g = FT_Get_Char_Index(face, static_cast<FT_ULong>(*c));
        char name[64] = {};
        if (g == 0 || FT_Get_Glyph_Name(face, g, name, sizeof name) != 0 || name[0] == '\0') continue;
        if (namesLetter(name, *c)) return false;
        if (!named) {
            // The name comes from the file; keep the terminal safe from it.
            for (char &n : name) {
                if (n != '\0' && (n < 0x21 || n > 0x7E)) n = '?';
            }
            example = std::string("'") + *c + "' maps to the glyph '" + name + "'";
        }
        named = true;
    }
    return named;
}

// The glyph of each code of the code page, 0 where the face has none. Only a
// Unicode map is used: looking the characters up in any other map (a symbol
// font's, say) would draw other glyphs in their place, so a face without one
// has no glyph for any code, and `notUnicode` says why.
std::array<FT_UInt, 256> glyphsOfCodePage(FT_Face face, CodePage page, std::string &notUnicode) {
    std::array<FT_UInt, 256> glyphs{};
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        notUnicode = hasCharMap(face, FT_ENCODING_MS_SYMBOL) ? "it has a symbol character map, no Unicode one"
                                                             : "it has no Unicode character map";
        return glyphs;
    }
    std::string example;
    if (unicodeMapHoldsASymbolEncoding(face, example)) {
        notUnicode = "its Unicode character map holds a symbol encoding: " + example;
        return glyphs;
    }
    const CodePageTable &table = codePageTable(page);
    for (std::size_t code = 0; code < 256; ++code) {
        if (table[code] != 0) glyphs[code] = FT_Get_Char_Index(face, table[code]);
    }
    return glyphs;
}

// Copies the rendered bitmap of the loaded glyph into the cell with pen
// origin (penX, baselineY) in picture coordinates, clipped to the cell.
void blit(FT_GlyphSlot slot, GlyphImage &image, int cellX, int cellY, int penX, int baselineY) {
    const FT_Bitmap &bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.buffer == nullptr) return;
    const int pitch = bm.pitch;
    const std::size_t stride = static_cast<std::size_t>(pitch < 0 ? -pitch : pitch);
    // With a negative pitch the buffer pointer is the first byte of the last
    // row in memory order; rows still count from the top.
    const unsigned char *top = pitch < 0 ? bm.buffer + (bm.rows - 1) * stride : bm.buffer;
    const int x0 = penX + clampPixels(slot->bitmap_left);
    const int y0 = baselineY - clampPixels(slot->bitmap_top);
    const int cell = image.cellSize;
    for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
        const int y = y0 + r;
        if (y < cellY || y >= cellY + cell) continue;
        const unsigned char *row = pitch < 0 ? top - static_cast<std::size_t>(r) * stride
                                             : top + static_cast<std::size_t>(r) * stride;
        for (int c = 0; c < static_cast<int>(bm.width); ++c) {
            const int x = x0 + c;
            if (x < cellX || x >= cellX + cell) continue;
            unsigned value = 0;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                value = (row[c >> 3] & (0x80u >> (c & 7))) != 0 ? 255u : 0u;
            } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const unsigned levels = bm.num_grays > 1 ? static_cast<unsigned>(bm.num_grays - 1) : 255u;
                value = (static_cast<unsigned>(row[c]) * 255u + levels / 2) / levels;
                if (value > 255u) value = 255u;
            } else {
                return;  // not a coverage bitmap; leave the cell empty
            }
            image.at(x, y) = static_cast<std::uint8_t>(value);
        }
    }
}

}  // namespace

bool rasterise(const Options &o, GlyphImage &image, Coverage &coverage, std::string &error) {
    FT_Library rawLib = nullptr;
    if (FT_Error err = FT_Init_FreeType(&rawLib); err != 0) {
        error = "cannot start FreeType: " + describe(err);
        return false;
    }
    Library lib(rawLib);
    Face face;
    if (!openFace(lib.get(), o, face, error)) return false;

    std::string notUnicode;
    const std::array<FT_UInt, 256> glyphs = glyphsOfCodePage(face.get(), o.codePage, notUnicode);
    const CodePageTable &table = codePageTable(o.codePage);
    coverage = Coverage{};
    bool letterOrDigit = false;
    for (std::size_t code = 0; code < 256; ++code) {
        if (table[code] == 0) continue;
        ++coverage.printable;
        if (glyphs[code] == 0) ++coverage.missing;
        else if (isAsciiLetterOrDigit(table[code])) letterOrDigit = true;
    }
    if (coverage.missing == coverage.printable) {
        error = "'" + o.fontPath + "' has no character of code page " + codePageName(o.codePage);
        if (!notUnicode.empty()) error += " (" + notUnicode + ")";
        return false;
    }
    // Without letters or digits the font could show no text; most likely the
    // face is a fallback or symbol font given by mistake.
    if (!letterOrDigit && !o.allowMissing) {
        error = "'" + o.fontPath + "' has no glyph for any of A-Z, a-z, 0-9; nothing written " +
                "(--allow-missing writes the font anyway)";
        return false;
    }

    // The largest size (in 1/64 px) at which every glyph fits its cell. The
    // fit is close to monotonic in the size; only sizes actually measured are
    // ever chosen.
    // Glyphs keep a one-pixel empty border inside their cell: when text is
    // drawn larger than the cell, linear filtering at a cell's edge reads the
    // next cell's edge texels, and those must be empty.
    const int cell = o.cellSize;
    const int room = cell >= 8 ? cell - 2 : cell;
    FT_F26Dot6 lo = 64, hi = static_cast<FT_F26Dot6>(cell) * 64 * 4;
    FT_F26Dot6 best = lo;
    Fit bestFit;
    if (!measure(face.get(), glyphs, lo, bestFit, error)) return false;
    while (lo < hi) {
        const FT_F26Dot6 mid = lo + (hi - lo + 1) / 2;
        Fit fit;
        if (!measure(face.get(), glyphs, mid, fit, error)) return false;
        if (fit.fits(room)) {
            best = mid;
            bestFit = fit;
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    // Tiny cells may not hold even a 1 px font; the glyphs are then clipped.
    if (!setSize(face.get(), best, error)) return false;

    image.rows = o.rows;
    image.cols = o.cols;
    image.cellSize = cell;
    image.width = o.cols * cell;
    image.height = o.rows * cell;
    image.coverage.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    image.hasGlyph.fill(false);

    // Centre the block from the highest ascent to the lowest descent in the
    // cell; the baseline is where that puts it, the same for every cell.
    const int inkHeight = bestFit.ascent + bestFit.descent;
    const int baseline = std::max(0, (cell - inkHeight) / 2) + bestFit.ascent;
    for (int code = 0; code < 256; ++code) {
        const FT_UInt g = glyphs[static_cast<std::size_t>(code)];
        if (g == 0 || FT_Load_Glyph(face.get(), g, kLoadFlags) != 0) continue;
        image.hasGlyph[static_cast<std::size_t>(code)] = true;
        const Extent e = extentOfLoaded(face->glyph);
        const int cellX = (code % o.cols) * cell;
        const int cellY = (code / o.cols) * cell;
        const int penX = cellX + (cell - (e.right - e.left)) / 2 - e.left;
        blit(face->glyph, image, cellX, cellY, penX, cellY + baseline);
    }
    return true;
}

}  // namespace gridfont_make
