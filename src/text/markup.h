// Inline markup as the walk meets it: what the bytes after a backslash are,
// and the token's effect on the style, returned rather than applied.
#ifndef GRIDFONT_MARKUP_H
#define GRIDFONT_MARKUP_H

#include <cstdint>

#include "gridfont.h"

namespace gridfont {

// The slant \i+ asks for, in pixels: in the classic grid whatever the size;
// in the other spacing modes at cells of kItalicSlantCell pixels, in
// proportion at other sizes.
constexpr int32_t kItalicSlant = 8;
constexpr int32_t kItalicSlantCell = 32;

struct Markup {
    enum Kind {
        kEnd,        // the backslash is the last byte: nothing more to draw
        kLiteral,    // no token letter follows: the backslash is a glyph
        kToken,      // a token that read
        kMalformed,  // a token letter whose arguments do not read: plain text
    };
    enum Effect { kNoEffect, kColor, kBold, kItalics };
    Kind kind;
    int used;  // kToken: bytes after the backslash that the token takes
    Effect effect;
    Color4f color;   // kColor, alpha 1 unless withAlpha
    bool withAlpha;
    int32_t value;    // kBold: 1 or 0; kItalics: the slant or 0
};

// `letter` is the byte after a backslash. Nothing is applied or drawn here.
Markup scanMarkup(const char *letter);
// A bold or italics switch at `letter` ('+' or '-' after it), whatever the
// letter: the exported parsers look at the next byte only.
Markup scanSwitch(const char *letter, Markup::Effect effect, int32_t onValue);

}  // namespace gridfont

#endif
