// The layout walk: places the glyphs of a text and hands each one, as a
// cell, to the caller, who draws or measures it. The walk makes no GL call;
// markup that it passes changes the style in `font` as it goes.
#ifndef GRIDFONT_WALK_H
#define GRIDFONT_WALK_H

#include <climits>
#include <cstddef>

#include "gridfont.h"
#include "int_math.h"
#include "render/markup.h"

namespace gridfont {

// One glyph placed by the walk: the lower-left corner of its size x size cell.
struct Cell {
    unsigned char code;
    int x;
    int y;
    int size;
};

// Where the walk starts and where it must stop on the right.
struct WalkStart {
    int x;  // pen start; in normal mode also where a newline returns to
    int y;
    bool hasLimit;   // end the walk at the first byte whose pen x lies beyond
    int rightLimit;  // ... this
};

// Walks `text` and calls `emit(const Cell &)` for every glyph. In region
// mode the text starts at the region's top-left, wraps at its right edge
// and ends below its bottom; a newline returns the pen to `start.x` in both
// modes. A markup token takes no room; a backslash that begins no token,
// and a token that does not read, are shown as the text they are.
template <class Emit>
void walkCells(const char *text, const WalkStart &start, Emit &&emit) {
    const int size = font.size;
    const bool region = font.regionOn != 0;
    int penX = region ? font.regionX : start.x;
    int penY = region ? wrapSub(wrapAdd(font.regionY, font.regionH), size) : start.y;

    const char *p = text;
    while (*p != '\0') {
        if (start.hasLimit && penX > start.rightLimit) return;
        if (region) {
            if (wrapAdd(penX, size) > wrapAdd(font.regionX, font.regionW)) {
                penY = wrapSub(penY, size);
                penX = font.regionX;
            }
            if (penY < font.regionY) return;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '\\': {
                const Markup m = readMarkup(p + 1);
                if (m.kind == Markup::kEnd) return;
                if (m.kind == Markup::kToken) {
                    p += 1 + m.used;  // `used` never reaches past the NUL
                    continue;
                }
                // The backslash in its own cell; the bytes after it follow
                // as ordinary text.
                emit(Cell{'\\', penX, penY, size});
                break;
            }
            case '\t':
                penX = wrapAdd(penX, wrapMul(4, size));
                break;
            case '\n':
                penY = wrapSub(penY, size);
                penX = wrapSub(start.x, size);
                break;
            default:
                emit(Cell{c, penX, penY, size});
                break;
        }
        ++p;
        penX = wrapAdd(penX, size);
    }
}

// Length, newlines and tabs in one pass, each saturating at INT_MAX.
struct TextCounts {
    int length;
    int newlines;
    int tabs;
};

inline TextCounts countText(const char *text) {
    size_t length = 0, newlines = 0, tabs = 0;
    for (const char *p = text; *p != '\0'; ++p, ++length) {
        newlines += *p == '\n';
        tabs += *p == '\t';
    }
    auto clamp = [](size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); };
    return {clamp(length), clamp(newlines), clamp(tabs)};
}

}  // namespace gridfont

#endif
