// The exported markup parsers: each applies the token it reads.
#include "gl/batch.h"
#include "gl/immediate.h"
#include "gridfont.h"
#include "state/names.h"
#include "state/style.h"
#include "text/markup.h"

namespace {

// The token's effect applied, the bytes it used or -1.
int applied(const gridfont::Markup &m) {
    if (m.kind != gridfont::Markup::kToken || !gridfont::namesOwn()) return -1;
    gridfont::applyMarkup(m);
    return m.used;
}

}  // namespace

int fontSetColorFromToken(const char *token) {
    if (token == nullptr) return -1;
    if (token[0] != 'c' && token[0] != 'a') return -1;
    return applied(gridfont::scanMarkup(token));
}
int fontBoldMode(const char *token) {
    return token == nullptr ? -1 : applied(gridfont::scanSwitch(token, gridfont::Markup::kBold, 1));
}
int fontItalicsMode(const char *token) {
    return token == nullptr ? -1 : applied(gridfont::scanSwitch(token, gridfont::Markup::kItalics, gridfont::kItalicSlant));
}

// The dispatcher as a caller with its own pen sees it: a backslash glyph is
// drawn at the pen; for a token letter the pen moves back one cell, so that
// the caller's advance after the token leaves it where the backslash stood.
int fontSlashParser(const char *text, int *penX, int *penY) {
    if (text == nullptr || penX == nullptr || penY == nullptr || !gridfont::namesOwn()) return 0;
    const gridfont::Markup m = gridfont::scanMarkup(text + 1);
    switch (m.kind) {
        case gridfont::Markup::kEnd:
            return 0;
        case gridfont::Markup::kLiteral:
            gridfont::beforeDirectGL();
            gridfont::emitGlyph(gridfont::squareCell('\\', *penX, *penY, font.size), font.italics);
            return 0;
        case gridfont::Markup::kToken:
            gridfont::applyMarkup(m);
            break;
        case gridfont::Markup::kMalformed:
            break;
    }
    *penX = gridfont::wrapSub(*penX, font.size);
    return m.kind == gridfont::Markup::kToken ? m.used : -1;
}
