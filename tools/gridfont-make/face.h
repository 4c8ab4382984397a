// The FreeType side of reading a font: the library and the face, opened
// with messages a user can act on; which glyph each code of a code page
// draws; the face's line and its monospaced advance.
#ifndef GRIDFONT_MAKE_FACE_H
#define GRIDFONT_MAKE_FACE_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <memory>
#include <string>

#include "code_pages.h"

namespace gridfont_make {

struct LibraryCloser {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// FreeType's message for an error code, with the code.
std::string describe(FT_Error err);

// Starts FreeType; false with a message when it cannot.
bool openLibrary(Library &lib, std::string &error);

// Opens face `faceIndex` of the file at `path`: it must exist, be readable,
// be a font FreeType knows, hold that face and have scalable outlines.
bool openFace(FT_Library lib, const std::string &path, long faceIndex, Face &face, std::string &error);

// The glyph of each code of the code page, 0 where the face has none. Only
// a Unicode character map is used; when the face has none that can be
// trusted, every entry is 0 and `notUnicode` says why.
std::array<FT_UInt, 256> glyphsOfCodePage(FT_Face face, CodePage page, std::string &notUnicode);

// The face's line in font units: ascent above the baseline, descent below
// it (negative), ascent > descent.
struct Line {
    long ascent = 0;
    long descent = 0;
    long height() const { return ascent - descent; }
};
Line lineOf(FT_Face face);

// The advance (font units) most of the code page's glyphs share: the
// advance of a monospaced face.
long commonAdvance(FT_Face face, const std::array<FT_UInt, 256> &glyphs);

}  // namespace gridfont_make

#endif
