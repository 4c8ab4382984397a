// The layout walk: lays a text out in lines of items and hands each placed
// glyph, and each markup token in its place, to a sink that draws, queues
// or measures them. The walk makes no GL call and changes no state.
//
// The rules, for every spacing mode and line style:
// - The pen starts at the call's (x, y), or in a region at its left edge
//   with the first line's cells touching its top.
// - Before every item (glyph, tab, newline, token) the walk ends if the pen
//   stands beyond the right limit.
// - In a region an item whose room would cross the right edge first breaks
//   the line: the pen goes to the region's left edge one line lower, and
//   the item stands there whatever its width. With word wrap the break goes
//   before the word instead, if a space on the line comes after a word: the
//   spaces at the break are left out. Then the walk ends if the line lies
//   below the region's bottom.
// - A newline moves the pen one line down, to the call's x; with word wrap
//   or an alignment other than left in a region, to the region's left edge.
// - An aligned line is laid out first and placed by its width, its trailing
//   spaces left out.
// - With kerning, a glyph moves by its pair's adjustment with the glyph
//   before it on its line (not across a tab); the move is part of its room.
#ifndef GRIDFONT_LAYOUT_H
#define GRIDFONT_LAYOUT_H

#include "base/fixed.h"
#include "base/int_math.h"
#include "gridfont.h"
#include "text/markup.h"
#include "text/reader.h"
#include "text/spacing.h"

namespace gridfont {

struct LayoutParams {
    const Spacing *spacing;
    TextReader reader;
    int size;
    int x, y;         // the call's pen; in a region x is where a newline returns to
    bool region;
    int regionX, regionY, regionW, regionH;
    bool hasLimit;    // end the walk at the first item whose pen lies beyond ...
    int limit;        // ... this
    bool wrapWords;
    int align;        // GRIDFONT_ALIGN_*
};

// One item of the text and what it does to the pen. A backslash is read
// with its token: a token takes `length` bytes and no room, a backslash
// that begins none is a backslash glyph, the bytes after it text.
struct Step {
    enum Kind { kEnd, kGlyph, kTab, kNewline, kToken };
    Kind kind;
    unsigned char code;
    int length;
    Fixed advance;
};

// The backslash, rare: out of the hot path. The token is left in `mark`.
__attribute__((noinline)) inline Step backslashStep(const char *p, const Spacing &sp, Markup &mark) {
    mark = scanMarkup(p + 1);
    // A backslash as the last byte draws nothing: the text ends there.
    if (mark.kind == Markup::kEnd) return {Step::kEnd, 0, 0, Fixed{}};
    if (mark.kind == Markup::kToken) return {Step::kToken, 0, 1 + mark.used, Fixed{}};  // `used` never passes the NUL
    return {Step::kGlyph, '\\', 1, sp.advance['\\']};
}

__attribute__((always_inline)) inline Step nextStep(const char *p, const TextReader &reader, const Spacing &sp,
                                                    Markup &mark) {
    const Item it = reader.read(p);
    switch (it.kind) {
        case Item::kEnd: return {Step::kEnd, 0, 0, Fixed{}};
        case Item::kTab: return {Step::kTab, 0, it.length, sp.tab};
        case Item::kNewline: return {Step::kNewline, 0, it.length, Fixed{}};
        case Item::kGlyph: return {Step::kGlyph, it.code, it.length, sp.advance[it.code]};
        case Item::kBackslash: break;
    }
    return backslashStep(p, sp, mark);
}

// The room the region's wrap test gives an item: a glyph its step (and its
// kerning with the glyph before it), anything else what a blank takes.
inline Fixed roomOf(const Step &s, const Spacing &sp, Fixed kern) {
    return s.kind == Step::kGlyph ? kern + s.advance : sp.blank;
}

// The kerning before a glyph: with the glyph before it on its line (prev,
// or -1 at a line's start and after a tab).
inline Fixed kernBefore(const Step &s, const Spacing &sp, int prev) {
    return s.kind == Step::kGlyph && prev >= 0 && sp.kerning.on ? sp.kern(static_cast<unsigned char>(prev), s.code)
                                                                : Fixed{};
}
inline bool isSpace(const Step &s) { return s.kind == Step::kGlyph && s.code == ' '; }

// A line laid out ahead of placing it, from where it starts.
struct Line {
    enum End { kText, kNewline, kWrap, kWordWrap };
    End end;
    const char *at;    // its end: the item that ends or breaks it
    const char *next;  // kWordWrap: the first item of the next line, past the spaces
    Fixed width;       // from its start to after its last item that is not a space
};

// Where the line from `p`, its pen at `pen`, ends under the walk's rules.
// With `forced`, the item at `p` starts the line whatever its width.
inline Line layLine(const char *p, Fixed pen, bool forced, const LayoutParams &L, int edge) {
    const Spacing &sp = *L.spacing;
    const Fixed start = pen;
    Fixed width{};
    bool wordBefore = false;              // a non-space item on the line so far
    bool inSpaces = false;
    const char *spaces = nullptr;         // the last run of spaces after a word ...
    const char *afterSpaces = nullptr;    // ... its end ...
    Fixed widthBeforeSpaces{};            // ... and the line's width before it
    Markup mark;
    int prev = -1;
    for (const char *q = p;;) {
        const Step s = nextStep(q, L.reader, sp, mark);
        if (s.kind == Step::kEnd) return {Line::kText, q, q, width};
        const bool space = isSpace(s);
        const Fixed kern = kernBefore(s, sp, prev);
        if (L.region && !(forced && q == p) && !(L.wrapWords && space) && (pen + roomOf(s, sp, kern)).round() > edge) {
            if (inSpaces) afterSpaces = q;
            if (L.wrapWords && spaces != nullptr) return {Line::kWordWrap, spaces, afterSpaces, widthBeforeSpaces};
            return {Line::kWrap, q, q, width};
        }
        if (s.kind == Step::kNewline) return {Line::kNewline, q, q, width};
        if (s.kind != Step::kToken) {
            if (space) {
                if (!inSpaces && wordBefore) {
                    spaces = q;
                    widthBeforeSpaces = width;
                }
                inSpaces = true;
            } else {
                if (inSpaces && spaces != nullptr) afterSpaces = q;
                inSpaces = false;
                wordBefore = true;
            }
            pen += kern + s.advance;
            if (!space) width = pen - start;
            prev = s.kind == Step::kGlyph ? s.code : -1;
        }
        q += s.length;
    }
}

// The walk, compiled once for each policy: kRegion (a region places and
// wraps the text), kAhead (lines are laid out before they are placed:
// alignment, or word wrap in a region) and kKern (pairs are kerned). The
// rules are the same for all.
template <bool kRegion, bool kAhead, bool kKern, class Sink>
void walkText(const char *text, const LayoutParams &L, Sink &sink) {
    const Spacing &sp = *L.spacing;
    const int left = kRegion ? L.regionX : L.x;
    const int newlineX = kAhead && kRegion ? L.regionX : L.x;
    const int edge = wrapAdd(L.regionX, L.regionW);
    int penY = kRegion ? wrapSub(wrapAdd(L.regionY, L.regionH), L.size) : L.y;
    Fixed pen = Fixed::pixels(left);
    Fixed shift{};  // an aligned line's offset from where it was laid out
    Line line{Line::kText, nullptr, nullptr, Fixed{}};
    bool forced = false;  // the item at p starts its line after a wrap: no tests for it
    int prev = -1;        // the glyph before, for kerning
    const char *p = text;

    auto startLine = [&](int x, bool wrapped) {
        pen = Fixed::pixels(x);
        forced = wrapped;
        prev = -1;
        if constexpr (kAhead) {
            line = layLine(p, pen, wrapped, L, edge);
            const int w = line.width.round();
            int placed = x;
            if (L.align == GRIDFONT_ALIGN_CENTER) {
                placed = kRegion ? wrapSub(wrapAdd(x, L.regionW / 2), w / 2) : wrapSub(x, w / 2);
            } else if (L.align == GRIDFONT_ALIGN_RIGHT) {
                placed = wrapSub(kRegion ? wrapAdd(x, L.regionW) : x, w);
            }
            shift = Fixed::pixels(placed) - pen;
        }
    };
    startLine(left, false);

    Markup mark;
    for (;;) {
        const Step s = nextStep(p, L.reader, sp, mark);
        if (s.kind == Step::kEnd) return;
        const Fixed kern = kKern ? kernBefore(s, sp, prev) : Fixed{};
        if (!forced) {
            if (L.hasLimit && (pen + kern + shift).round() > L.limit) return;
            bool breaks = false;
            if constexpr (kAhead) {
                breaks = p == line.at && (line.end == Line::kWrap || line.end == Line::kWordWrap);
            } else if constexpr (kRegion) {
                breaks = (pen + roomOf(s, sp, kern)).round() > edge;
            }
            if (breaks) {
                penY = wrapSub(penY, L.size);
                const bool words = kAhead && line.end == Line::kWordWrap;
                if (words) {
                    // The spaces at the break are left out; tokens among them
                    // still take effect.
                    while (p != line.next) {
                        const Step skipped = nextStep(p, L.reader, sp, mark);
                        if (skipped.kind == Step::kToken) sink.markup(mark);
                        p += skipped.length;
                    }
                }
                startLine(L.regionX, !words);
                continue;
            }
        }
        forced = false;
        if (kRegion && penY < L.regionY) return;
        if (__builtin_expect(s.kind == Step::kGlyph, 1)) {
            sink.glyph(s.code, pen + kern + shift, penY);
            pen += kern + s.advance;
            prev = s.code;
            p += s.length;
            continue;
        }
        switch (s.kind) {
            case Step::kToken: sink.markup(mark); break;
            case Step::kTab:
                pen += s.advance;
                prev = -1;
                break;
            case Step::kNewline:
                penY = wrapSub(penY, L.size);
                p += s.length;
                startLine(newlineX, false);
                continue;
            case Step::kGlyph:
            case Step::kEnd: return;
        }
        p += s.length;
    }
}

// Walks `text` and calls `sink.glyph(code, pen, y)` for every glyph (pen
// in 16.16 pixels, y the line's bottom) and `sink.markup(token)` for every
// token, in text order.
template <class Sink>
void layoutText(const char *text, const LayoutParams &L, Sink &sink) {
    const bool ahead = L.align != GRIDFONT_ALIGN_LEFT || (L.wrapWords && L.region);
    // Kerning is a policy only of the plain walk, where it costs most.
    if (ahead) {
        return L.region ? walkText<true, true, true>(text, L, sink) : walkText<false, true, true>(text, L, sink);
    }
    if (L.region) return walkText<true, false, true>(text, L, sink);
    if (L.spacing->kerning.on) return walkText<false, false, true>(text, L, sink);
    return walkText<false, false, false>(text, L, sink);
}

}  // namespace gridfont

#endif
