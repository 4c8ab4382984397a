#include "face.h"

#include FT_ADVANCES_H

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace gridfont_make {
namespace {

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

}  // namespace

std::string describe(FT_Error err) {
    const char *s = errorText(err);
    char code[32];
    std::snprintf(code, sizeof code, "FreeType error 0x%02X", static_cast<unsigned>(err));
    return s != nullptr ? std::string(s) + " (" + code + ")" : std::string(code);
}

bool openLibrary(Library &lib, std::string &error) {
    FT_Library raw = nullptr;
    if (const FT_Error err = FT_Init_FreeType(&raw); err != 0) {
        error = "cannot start FreeType: " + describe(err);
        return false;
    }
    lib.reset(raw);
    return true;
}

bool openFace(FT_Library lib, const std::string &fontPath, long faceIndex, Face &face, std::string &error) {
    const char *path = fontPath.c_str();
    struct stat st {};
    if (::stat(path, &st) != 0) {
        error = "cannot open font file '" + fontPath + "': " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "cannot open font file '" + fontPath + "': it is a directory";
        return false;
    }
    if (std::FILE *f = std::fopen(path, "rb")) {
        std::fclose(f);
    } else {
        error = "cannot open font file '" + fontPath + "': " + std::strerror(errno);
        return false;
    }

    // A negative index only asks whether FreeType knows the format, and how
    // many faces the file holds.
    FT_Face probe = nullptr;
    FT_Error err = FT_New_Face(lib, path, -1, &probe);
    if (err != 0) {
        error = "'" + fontPath + "' is not a font file FreeType can read: " + describe(err);
        return false;
    }
    const long faces = probe->num_faces;
    FT_Done_Face(probe);
    if (faceIndex >= faces) {
        error = "'" + fontPath + "' holds " + std::to_string(faces) + (faces == 1 ? " face" : " faces") +
                "; face index " + std::to_string(faceIndex) + " does not exist";
        return false;
    }

    FT_Face raw = nullptr;
    err = FT_New_Face(lib, path, faceIndex, &raw);
    if (err != 0) {
        error = "cannot open face " + std::to_string(faceIndex) + " of '" + fontPath + "': " + describe(err);
        return false;
    }
    face.reset(raw);
    if (!FT_IS_SCALABLE(face.get())) {
        error = "'" + fontPath + "' has no scalable outlines (a bitmap-only font)";
        return false;
    }
    return true;
}

namespace {

constexpr char kAsciiLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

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

}  // namespace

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

Line lineOf(FT_Face face) {
    // The line is hhea's ascender to descender, which FreeType reads into
    // the face (falling back to OS/2 when hhea has none). In DejaVu it is
    // exactly the top of the accented capitals and the bottom of '_'; the
    // OS/2 typo values are the em box, which those glyphs overhang by a
    // sixth of the em. The file's values are clamped before any arithmetic;
    // a line that is empty or upside down gives way to the face's bounding
    // box, and that to four fifths of the em over one fifth.
    const long em = std::max<long>(1, face->units_per_EM);
    const auto clampUnits = [em](long v) { return std::clamp(v, -16 * em, 16 * em); };
    Line line{clampUnits(face->ascender), clampUnits(face->descender)};
    if (line.ascent <= line.descent) line = {clampUnits(face->bbox.yMax), clampUnits(face->bbox.yMin)};
    if (line.ascent <= line.descent) line = {em * 4 / 5, -em / 5};
    return line;
}

long commonAdvance(FT_Face face, const std::array<FT_UInt, 256> &glyphs) {
    const long em = std::max<long>(1, face->units_per_EM);
    std::map<long, int> count;
    for (FT_UInt g : glyphs) {
        FT_Fixed advance = 0;
        if (g != 0 && FT_Get_Advance(face, g, FT_LOAD_NO_SCALE, &advance) == 0 && advance > 0)
            ++count[std::min<long>(advance, 16 * em)];
    }
    long best = 0;
    int most = 0;
    for (const auto &[advance, n] : count) {
        if (n > most) {
            best = advance;
            most = n;
        }
    }
    return best > 0 ? best : std::clamp<long>(face->max_advance_width, 1, 16 * em);
}

}  // namespace gridfont_make
