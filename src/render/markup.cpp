// Inline markup: \c(r g b), \a(r g b a), \b+ \b- \i+ \i-.
#include <climits>
#include <cstddef>
#include <cstdint>

#include "float_round.h"
#include "gridfont.h"
#include "int_math.h"
#include "render/glyph.h"
#include "render/markup.h"

namespace {

// scanf's notion of white space in the C locale.
inline bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "(%d %d %d)" (count 3) or "(%d %d %d %d)" (count 4) the way scanf
// does: '(' directly, then numbers each after optional white space, with an
// optional sign, so a sign alone also separates two numbers. Nothing after
// the last number is examined. A number beyond the int range saturates at
// INT_MAX or INT_MIN, as a 32-bit C library's conversion does.
bool readNumbers(const char *p, int count, int *out) {
    if (*p != '(') return false;
    ++p;
    for (int k = 0; k < count; ++k) {
        while (isSpace(*p)) ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') {
            negative = *p == '-';
            ++p;
        }
        if (!isDigit(*p)) return false;
        constexpr int64_t kCap = int64_t{INT_MAX} + 1;
        int64_t magnitude = 0;
        for (; isDigit(*p); ++p) {
            if (magnitude < kCap) magnitude = magnitude * 10 + (*p - '0');
        }
        if (magnitude > kCap) magnitude = kCap;
        out[k] = negative ? (magnitude == kCap ? INT_MIN : static_cast<int>(-magnitude))
                          : (magnitude == kCap ? INT_MAX : static_cast<int>(magnitude));
    }
    return true;
}

// n / 255 as n times the float nearest to 1/255, each step rounded to float.
inline float component(int n, float scale) {
    using gridfont::rounded;
    return rounded(rounded(static_cast<float>(n)) * scale);
}

}  // namespace

int fontSetColorFromToken(const char *token) {
    if (token == nullptr) return -1;
    const int count = token[0] == 'c' ? 3 : token[0] == 'a' ? 4 : 0;
    if (count == 0) return -1;
    int n[4] = {0, 0, 0, 0};
    if (!readNumbers(token + 1, count, n)) return -1;

    // The float nearest to 1/255; the double quotient is rounded once.
    const float scale = gridfont::rounded(static_cast<float>(1.0 / 255.0));
    if (count == 3) {
        fontColor(component(n[0], scale), component(n[1], scale), component(n[2], scale));
    } else {
        fontColorA(component(n[0], scale), component(n[1], scale), component(n[2], scale),
                   component(n[3], scale));
    }

    // The token ends at the first ')' wherever it stands; without one it
    // runs to the end of the text, so the walker stops at the NUL.
    const char *p = token + 1;
    while (*p != '\0' && *p != ')') ++p;
    const ptrdiff_t used = (p - token) + (*p == ')' ? 1 : 0);
    return used > INT_MAX ? INT_MAX : static_cast<int>(used);
}

namespace {

// The shared shape of \b and \i: '+' or '-' right after the letter.
int switchToken(const char *token, int32_t &field, int32_t onValue) {
    if (token == nullptr || token[0] == '\0') return -1;
    switch (token[1]) {
        case '+': field = onValue; return 2;
        case '-': field = 0; return 2;
        default: return -1;
    }
}

}  // namespace

int fontBoldMode(const char *token) { return switchToken(token, font.bold, 1); }
int fontItalicsMode(const char *token) { return switchToken(token, font.italics, gridfont::kItalicSlant); }

namespace gridfont {

Markup readMarkup(const char *letter) {
    int used;
    switch (*letter) {
        case '\0': return {Markup::kEnd, 0};
        case 'a':
        case 'c': used = fontSetColorFromToken(letter); break;
        case 'b': used = fontBoldMode(letter); break;
        case 'i': used = fontItalicsMode(letter); break;
        default: return {Markup::kLiteral, 0};
    }
    return used < 0 ? Markup{Markup::kMalformed, 0} : Markup{Markup::kToken, used};
}

}  // namespace gridfont

// The dispatcher as a caller with its own pen sees it: a backslash glyph is
// drawn at the pen; for a token letter the pen moves back one cell, so that
// the caller's advance after the token leaves it where the backslash stood.
int fontSlashParser(const char *text, int *penX, int *penY) {
    if (text == nullptr || penX == nullptr || penY == nullptr) return 0;
    const gridfont::Markup m = gridfont::readMarkup(text + 1);
    switch (m.kind) {
        case gridfont::Markup::kEnd:
            return 0;
        case gridfont::Markup::kLiteral:
            gridfont::renderChar('\\', *penX, *penY, font.size);
            return 0;
        case gridfont::Markup::kToken:
        case gridfont::Markup::kMalformed:
            break;
    }
    *penX = gridfont::wrapSub(*penX, font.size);
    return m.kind == gridfont::Markup::kToken ? m.used : -1;
}
