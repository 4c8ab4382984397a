// Inline markup as the walk meets it: what the bytes after a backslash are,
// and the token's effect on the style.
#ifndef GRIDFONT_MARKUP_H
#define GRIDFONT_MARKUP_H

namespace gridfont {

struct Markup {
    enum Kind {
        kEnd,        // the backslash is the last byte: nothing more to draw
        kLiteral,    // no token letter follows: the backslash is a glyph
        kToken,      // a token that read; its effect is in `font`
        kMalformed,  // a token letter whose arguments do not read: plain text
    };
    Kind kind;
    int used;  // kToken: bytes after the backslash that the token takes
};

// `letter` is the byte after a backslash. A token that reads sets the fore
// colour, bold or italics in `font` at once; nothing is drawn here.
Markup readMarkup(const char *letter);

}  // namespace gridfont

#endif
