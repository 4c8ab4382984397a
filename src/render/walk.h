// The layout walk shared by drawing and measuring. `Sink` receives the
// cells and the scissor boxes; the walk itself makes no GL call.
#ifndef GRIDFONT_WALK_H
#define GRIDFONT_WALK_H

#include <climits>
#include <cstddef>

#include "gridfont.h"
#include "int_math.h"
#include "render/markup.h"

namespace gridfont {

struct TextCounts {
    int length;
    int newlines;
    int tabs;
};

// Length, newlines and tabs in one pass, each saturating at INT_MAX.
inline TextCounts countText(const char *text) {
    size_t length = 0, newlines = 0, tabs = 0;
    for (const char *p = text; *p != '\0'; ++p, ++length) {
        newlines += *p == '\n';
        tabs += *p == '\t';
    }
    auto clamp = [](size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); };
    return {clamp(length), clamp(newlines), clamp(tabs)};
}

// Walks `text` from pen (x, y). With `hasLimit`, the walk ends at the first
// byte whose pen x lies beyond `rightLimit`. In region mode the text starts
// at the region's top-left, wraps at its right edge and ends below its
// bottom; a newline returns to `x` in both modes.
template <class Sink>
void walkText(const char *text, int x, int y, bool hasLimit, int rightLimit, Sink &sink) {
    const int size = font.size;
    int penX = x;
    int penY = y;
    const bool region = font.regionOn != 0;
    if (region) {
        sink.regionScissor();
        penX = font.regionX;
        penY = wrapSub(wrapAdd(font.regionY, font.regionH), size);
    } else {
        const TextCounts n = countText(text);
        const int tabFactor = n.tabs == 0 ? 1 : satMul(4, n.tabs);
        sink.normalScissor(x, y, tabFactor, n.newlines, size, n.length);
    }

    for (const char *p = text; *p != '\0'; ++p, penX = wrapAdd(penX, size)) {
        if (hasLimit && penX > rightLimit) return;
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
                const int used = slashParse(p, &penX, &penY, sink);
                if (used >= 0) {
                    p += used;  // never beyond the last byte before the NUL
                } else {
                    // A malformed token is shown as the text it is: the
                    // backslash in its own cell, then the letter and the rest
                    // as ordinary bytes.
                    penX = wrapAdd(penX, font.size);
                    sink.glyph('\\', penX, penY, size);
                }
                break;
            }
            case '\t':
                penX = wrapAdd(penX, wrapMul(4, size));
                break;
            case '\n':
                penY = wrapSub(penY, size);
                penX = wrapSub(x, size);
                break;
            default:
                sink.glyph(c, penX, penY, size);
                break;
        }
    }
}

}  // namespace gridfont

#endif
