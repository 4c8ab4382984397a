// Inline markup as the walk meets it: what the bytes after a backslash are,
// and the token's effect on the style.
#ifndef GRIDFONT_MARKUP_H
#define GRIDFONT_MARKUP_H

#include <cstdint>

#include "gridfont.h"

namespace gridfont {

struct Markup {
    enum Kind {
        kEnd,        // the backslash is the last byte: nothing more to draw
        kLiteral,    // no token letter follows: the backslash is a glyph
        kToken,      // a token that read
        kMalformed,  // a token letter whose arguments do not read: plain text
    };
    enum Effect { kNoEffect, kColour, kBold, kItalics };
    Kind kind;
    int used;  // kToken: bytes after the backslash that the token takes
    Effect effect;
    Color4f colour;   // kColour, alpha 1 unless withAlpha
    bool withAlpha;
    int32_t value;    // kBold: 1 or 0; kItalics: the slant or 0
};

// `letter` is the byte after a backslash. Scanning has no effect; applying
// sets the fore colour (through fontColor / fontColorA), bold or italics in
// `font`; reading does both. Nothing is drawn here.
Markup scanMarkup(const char *letter);
void applyMarkup(const Markup &m);
Markup readMarkup(const char *letter);

}  // namespace gridfont

#endif
