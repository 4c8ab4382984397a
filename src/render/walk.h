// The layout walk: places the glyphs of a text and hands each one, as a
// cell, to the caller, who draws or measures it. The walk makes no GL call;
// markup that it passes changes the style in `font` as it goes.
#ifndef GRIDFONT_WALK_H
#define GRIDFONT_WALK_H

#include <climits>
#include <cstddef>

#include "gridfont.h"
#include "int_math.h"
#include "render/glyph.h"
#include "render/markup.h"
#include "render/spacing.h"

namespace gridfont {

// One glyph placed by the walk.
struct Cell {
    unsigned char code;
    bool classic;   // a size x size cell at (x, y), drawn as the grid has it
    int x;          // the pen, rounded to a pixel
    int y;          // the line's bottom
    int advance;    // pixels to the pen after the glyph, rounded the same way
    int size;       // the quad's height; in the classic cell also its width
    int quadX;      // the quad's left edge and width
    int quadWidth;
    float du0, du1; // the quad's texture columns from the cell's left edge
};

// Where the walk starts and where it must stop on the right.
struct WalkStart {
    int x;  // pen start; in normal mode also where a newline returns to
    int y;
    bool hasLimit;   // end the walk at the first byte whose pen x lies beyond
    int rightLimit;  // ... this
};

inline Cell placeCell(const Spacing &sp, unsigned char c, Fixed pen, int y) {
    Cell cell;
    cell.code = c;
    cell.classic = sp.classic;
    cell.x = roundFixed(pen);
    cell.y = y;
    cell.advance = wrapSub(roundFixed(pen + sp.advance(c)), cell.x);
    cell.size = sp.size;
    if (sp.classic) {
        cell.quadX = cell.x;
        cell.quadWidth = sp.size;
        cell.du0 = cell.du1 = 0.0f;
        return cell;
    }
    const GlyphSetting &g = sp.glyph[c];
    cell.quadX = roundFixed(pen + g.quadLeft);
    // Quads that tile share their rounded edges; whole cells keep one width.
    cell.quadWidth = sp.tiles ? wrapSub(roundFixed(pen + g.quadRight), cell.quadX) : roundFixed(g.quadRight - g.quadLeft);
    cell.du0 = g.du0;
    cell.du1 = g.du1;
    return cell;
}

// The quad of a placed glyph.
inline QuadGeometry geometryOf(const Cell &cell) {
    if (cell.classic) return cellGeometry(cell.code, cell.x, cell.y, cell.size);
    return boxGeometry(cell.code, cell.quadX, cell.y, cell.quadWidth, cell.size, cell.du0, cell.du1);
}

// Walks `text` and calls `emit(const Cell &)` for every glyph, set in the
// current spacing mode. In region mode the text starts at the region's
// top-left, wraps where a byte's step would cross its right edge and ends
// below its bottom; a newline returns the pen to `start.x` in both modes. A
// markup token takes no room; a backslash that begins no token, and a token
// that does not read, are shown as the text they are.
template <class Emit>
void walkCells(const char *text, const WalkStart &start, Emit &&emit) {
    const Spacing &sp = currentSpacing();
    const int size = font.size;
    const bool region = font.regionOn != 0;
    Fixed pen = toFixed(region ? font.regionX : start.x);
    int penY = region ? wrapSub(wrapAdd(font.regionY, font.regionH), size) : start.y;

    const char *p = text;
    while (*p != '\0') {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (start.hasLimit && roundFixed(pen) > start.rightLimit) return;
        if (region) {
            const Fixed room = c == '\t' || c == '\n' ? sp.blank : sp.advance(c);
            if (roundFixed(pen + room) > wrapAdd(font.regionX, font.regionW)) {
                penY = wrapSub(penY, size);
                pen = toFixed(font.regionX);
            }
            if (penY < font.regionY) return;
        }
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
                emit(placeCell(sp, c, pen, penY));
                pen += sp.advance(c);
                break;
            }
            case '\t':
                pen += sp.tab;
                break;
            case '\n':
                penY = wrapSub(penY, size);
                pen = toFixed(start.x);
                break;
            default:
                emit(placeCell(sp, c, pen, penY));
                pen += sp.advance(c);
                break;
        }
        ++p;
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
