// The markup dispatcher, shared by drawing and measuring: `Sink` decides
// what becomes of a backslash that begins no token.
#ifndef GRIDFONT_MARKUP_H
#define GRIDFONT_MARKUP_H

#include "gridfont.h"
#include "int_math.h"

namespace gridfont {

// `text` points at a backslash. Returns the characters used after it: 0 when
// the backslash ends the text or is drawn as a glyph, the token's count, or
// -1 for a malformed token. For a token letter the pen first moves back one
// cell, so that the walker's own advance leaves the token without width.
template <class Sink>
int slashParse(const char *text, int *penX, int *penY, Sink &sink) {
    const char letter = text[1];
    switch (letter) {
        case '\0':
            return 0;
        case 'a':
        case 'c':
            *penX = wrapSub(*penX, font.size);
            return fontSetColorFromToken(text + 1);
        case 'b':
            *penX = wrapSub(*penX, font.size);
            return fontBoldMode(text + 1);
        case 'i':
            *penX = wrapSub(*penX, font.size);
            return fontItalicsMode(text + 1);
        default:
            sink.glyph('\\', *penX, *penY, font.size);
            return 0;
    }
}

}  // namespace gridfont

#endif
