// The three layout walks of the library before they became one, kept as
// the oracle of the differential test of the walk. Their text is as it
// was; only their inputs come from a record instead of the library's
// globals, and tokens are read without effect.
#ifndef GRIDFONT_TESTS_LEGACY_WALKS_H
#define GRIDFONT_TESTS_LEGACY_WALKS_H

#include <climits>
#include <cstddef>

#include "base/int_math.h"
#include "gridfont.h"
#include "text/layout.h"
#include "text/markup.h"
#include "text/reader.h"
#include "text/spacing.h"

namespace legacy {
using namespace gridfont;

struct Params {
    const Spacing *spacing;
    TextReader reader;
    int size, regionOn, regionX, regionY, regionW, regionH;
    bool wrapWords;
    int align;
};
inline Params &P() {
    static Params p{};
    return p;
}
struct TextStyle {
    bool wrapWords;
    int align;
};
inline Fixed advance(const Spacing &sp, unsigned char c) { return sp.of(c).advance; }
inline int rounded(Fixed f) { return f.round(); }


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
    cell.x = rounded(pen);
    cell.y = y;
    cell.advance = wrapSub(rounded(pen + advance(sp, c)), cell.x);
    cell.size = sp.size;
    if (sp.classic) {
        cell.quadX = cell.x;
        cell.quadWidth = sp.size;
        cell.du0 = cell.du1 = 0.0f;
        return cell;
    }
    const GlyphTemplate &g = sp.glyph[c];
    cell.quadX = rounded(pen + g.quadLeft);
    // Quads that tile share their rounded edges; whole cells keep one width.
    cell.quadWidth = sp.tiles ? wrapSub(rounded(pen + g.quadRight), cell.quadX) : g.quadWidth;
    cell.du0 = g.du0;
    cell.du1 = g.du1;
    return cell;
}

// What one item of the text does to the pen: its step, and for a glyph the
// code drawn. A backslash is looked at with its token: a token that reads
// takes `length` bytes and no room (its effect is for the caller to apply),
// anything else is a backslash glyph.
struct Step {
    enum Kind { kEnd, kGlyph, kTab, kNewline, kToken };
    Kind kind;
    unsigned char code;
    int length;
    Fixed advance;
};

// The backslash, rare: out of the hot path.
__attribute__((noinline)) inline Step backslashStep(const char *p, const Spacing &sp) {
    const Markup m = scanMarkup(p + 1);
    // A backslash as the last byte draws nothing: the text ends there.
    if (m.kind == Markup::kEnd) return {Step::kEnd, 0, 0, Fixed{}};
    if (m.kind == Markup::kToken) return {Step::kToken, 0, 1 + m.used, Fixed{}};  // `used` never passes the NUL
    // The backslash in its own cell; the bytes after it follow as text.
    return {Step::kGlyph, '\\', 1, advance(sp, '\\')};
}

__attribute__((always_inline)) inline Step nextStep(const char *p, const TextReader &reader, const Spacing &sp) {
    const Item it = reader.read(p);
    switch (it.kind) {
        case Item::kEnd: return {Step::kEnd, 0, 0, Fixed{}};
        case Item::kTab: return {Step::kTab, 0, it.length, sp.tab};
        case Item::kNewline: return {Step::kNewline, 0, it.length, Fixed{}};
        case Item::kGlyph: return {Step::kGlyph, it.code, it.length, advance(sp, it.code)};
        case Item::kBackslash: break;
    }
    return backslashStep(p, sp);
}

// The room a region's wrap test gives an item: a glyph its step, anything
// else what a blank takes.
inline Fixed roomOf(const Step &s, const Spacing &sp) { return s.kind == Step::kGlyph ? s.advance : sp.blank; }

// The classic cell and plain bytes, the most common case, with the pen in
// whole pixels: every byte one step of `size`.
template <class Emit>
void walkClassicBytes(const char *text, const WalkStart &start, Emit &emit) {
    const int size = P().size;
    const bool region = P().regionOn != 0;
    int penX = region ? P().regionX : start.x;
    int penY = region ? wrapSub(wrapAdd(P().regionY, P().regionH), size) : start.y;
    auto cell = [&](unsigned char c) { return Cell{c, true, penX, penY, size, size, penX, size, 0.0f, 0.0f}; };
    for (const char *p = text; *p != '\0';) {
        if (start.hasLimit && penX > start.rightLimit) return;
        if (region) {
            if (wrapAdd(penX, size) > wrapAdd(P().regionX, P().regionW)) {
                penY = wrapSub(penY, size);
                penX = P().regionX;
            }
            if (penY < P().regionY) return;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '\\': {
                const Markup m = scanMarkup(p + 1);
                if (m.kind == Markup::kEnd) return;
                if (m.kind == Markup::kToken) {
                    p += 1 + m.used;  // `used` never passes the NUL
                    continue;
                }
                emit(cell('\\'));  // the bytes after it follow as text
                penX = wrapAdd(penX, size);
                break;
            }
            case '\t': penX = wrapAdd(penX, wrapMul(5, size)); break;
            case '\n':
                penY = wrapSub(penY, size);
                penX = start.x;
                break;
            default:
                emit(cell(c));
                penX = wrapAdd(penX, size);
                break;
        }
        ++p;
    }
}

// The text as one stream, as the grid lays it out: a region wraps at
// characters, before any byte whose room would cross its right edge, and a
// newline returns to `start.x`.
template <class Emit>
void walkStream(const char *text, const WalkStart &start, const Spacing &sp, const TextReader &reader, Emit &emit) {
    const int size = P().size;
    const bool region = P().regionOn != 0;
    Fixed pen = Fixed::pixels(region ? P().regionX : start.x);
    int penY = region ? wrapSub(wrapAdd(P().regionY, P().regionH), size) : start.y;

    for (const char *p = text;;) {
        const Step s = nextStep(p, reader, sp);
        if (s.kind == Step::kEnd) return;
        if (start.hasLimit && rounded(pen) > start.rightLimit) return;
        if (region) {
            if (rounded(pen + roomOf(s, sp)) > wrapAdd(P().regionX, P().regionW)) {
                penY = wrapSub(penY, size);
                pen = Fixed::pixels(P().regionX);
            }
            if (penY < P().regionY) return;
        }
        switch (s.kind) {
            case Step::kToken: scanMarkup(p + 1); break;
            case Step::kTab: pen += s.advance; break;
            case Step::kNewline:
                penY = wrapSub(penY, size);
                pen = Fixed::pixels(start.x);
                break;
            case Step::kGlyph:
                emit(placeCell(sp, s.code, pen, penY));
                pen += s.advance;
                break;
            case Step::kEnd: return;
        }
        p += s.length;
    }
}

inline bool isSpace(const Step &s) { return s.kind == Step::kGlyph && s.code == ' '; }

// One line laid out ahead of drawing it, from `p`: where its items end,
// where the next line starts, and its width (the pen after its last item
// that is not a space).
struct Line {
    const char *end;
    const char *next;
    Fixed width;
    bool brokeAtSpaces;  // the next line's leading spaces are not drawn
};

// A line ends at a newline or at the end of the text; in a region also
// before the item (or, with word wrap, the word) that would cross its right
// edge, `room` pixels from the line's start. A line takes at least one item.
inline Line layLine(const char *p, const TextReader &reader, const Spacing &sp, bool wraps, bool words, int room) {
    Fixed pen{}, width{};
    bool any = false;
    // The last run of spaces that follows a word on this line: a break there
    // ends the line at the run, and its width before it.
    const char *spaces = nullptr;
    Fixed widthBeforeSpaces{};
    bool inSpaces = false;
    for (const char *q = p;;) {
        const Step s = nextStep(q, reader, sp);
        switch (s.kind) {
            case Step::kEnd: return {q, q, width, false};
            case Step::kNewline: return {q, q + s.length, width, false};
            case Step::kToken: q += s.length; continue;
            default: break;
        }
        if (isSpace(s)) {
            if (!inSpaces && any) {
                spaces = q;
                widthBeforeSpaces = width;
            }
            inSpaces = true;
        } else {
            inSpaces = false;
            if (wraps && any && rounded(pen + roomOf(s, sp)) > room) {
                // A word that would cross the edge goes to the next line,
                // unless it began the line: then it breaks here.
                if (words && spaces != nullptr) return {spaces, spaces, widthBeforeSpaces, true};
                return {q, q, width, false};
            }
        }
        pen += s.advance;
        if (!isSpace(s)) width = pen;
        any = true;
        q += s.length;
    }
}

// Line by line: each line aligned in its width, and in a region wrapped at
// words when asked. A newline starts the next line at the region's left
// edge, or at `start.x` outside one.
template <class Emit>
void walkLines(const char *text, const WalkStart &start, const Spacing &sp, const TextReader &reader,
               const TextStyle &style, Emit &emit) {
    const int size = P().size;
    const bool region = P().regionOn != 0;
    const int left = region ? P().regionX : start.x;
    int penY = region ? wrapSub(wrapAdd(P().regionY, P().regionH), size) : start.y;
    bool skipSpaces = false;
    for (const char *p = text; *p != '\0';) {
        if (region && penY < P().regionY) return;
        if (skipSpaces) {
            for (Step s = nextStep(p, reader, sp); isSpace(s); s = nextStep(p, reader, sp)) p += s.length;
            if (*p == '\0') return;
        }
        const Line line = layLine(p, reader, sp, region, style.wrapWords, P().regionW);
        if (line.next == p) return;  // nothing left but a backslash that ends the text
        const int w = rounded(line.width);
        int x = left;
        if (style.align == GRIDFONT_ALIGN_CENTER) {
            x = region ? wrapSub(wrapAdd(left, P().regionW / 2), w / 2) : wrapSub(left, w / 2);
        } else if (style.align == GRIDFONT_ALIGN_RIGHT) {
            x = wrapSub(region ? wrapAdd(left, P().regionW) : left, w);
        }
        Fixed pen = Fixed::pixels(x);
        while (p != line.end) {
            const Step s = nextStep(p, reader, sp);
            if (s.kind == Step::kEnd) return;
            if (start.hasLimit && rounded(pen) > start.rightLimit) return;
            if (s.kind == Step::kGlyph) emit(placeCell(sp, s.code, pen, penY));
            if (s.kind == Step::kToken) scanMarkup(p + 1);
            pen += s.advance;
            p += s.length;
        }
        p = line.next;
        skipSpaces = line.brokeAtSpaces;
        penY = wrapSub(penY, size);
    }
}

// Walks `text` and calls `emit(const Cell &)` for every glyph, set in the
// current spacing mode, read in the current encoding and laid out in the
// current line style. A markup token takes no room; a backslash that begins
// no token, and a token that does not read, are shown as the text they are.
template <class Emit>
void walkCells(const char *text, const WalkStart &start, Emit &&emit) {
    const Spacing &sp = *P().spacing;
    const TextReader reader = P().reader;
    const TextStyle style{P().wrapWords, P().align};
    if (style.align != GRIDFONT_ALIGN_LEFT || (style.wrapWords && P().regionOn)) {
        walkLines(text, start, sp, reader, style, emit);
    } else if (sp.classic && reader.codeOf == nullptr) {
        walkClassicBytes(text, start, emit);
    } else {
        walkStream(text, start, sp, reader, emit);
    }
}

}  // namespace legacy

#endif
