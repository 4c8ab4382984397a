// Inline markup: \c(r g b), \a(r g b a), \b+ \b- \i+ \i-. Reading a
// token has no effect; its effect is returned for the caller to apply.
#include "text/markup.h"

#include <climits>
#include <cstddef>
#include <cstdint>

#include "base/float_round.h"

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

namespace gridfont {
namespace {

Markup malformed() { return Markup{Markup::kMalformed, 0, Markup::kNoEffect, {0, 0, 0, 0}, false, 0}; }

// (r g b) or (r g b a) after the letter, through the first ')'.
Markup scanColor(const char *letter, int count) {
    Markup m = malformed();
    int n[4] = {0, 0, 0, 255};
    if (!readNumbers(letter + 1, count, n)) return m;
    // The float nearest to 1/255; the double quotient is rounded once.
    const float scale = rounded(static_cast<float>(1.0 / 255.0));
    m.color = {component(n[0], scale), component(n[1], scale), component(n[2], scale),
                count == 4 ? component(n[3], scale) : 1.0f};
    m.withAlpha = count == 4;
    m.effect = Markup::kColor;
    // The token ends at the first ')' wherever it stands; without one it
    // runs to the end of the text, so the walker stops at the NUL.
    const char *p = letter + 1;
    while (*p != '\0' && *p != ')') ++p;
    const ptrdiff_t used = (p - letter) + (*p == ')' ? 1 : 0);
    m.used = used > INT_MAX ? INT_MAX : static_cast<int>(used);
    m.kind = Markup::kToken;
    return m;
}

}  // namespace

// '+' or '-' right after the letter; the letter itself is not looked at.
Markup scanSwitch(const char *letter, Markup::Effect effect, int32_t onValue) {
    Markup m = malformed();
    if (letter[0] == '\0' || (letter[1] != '+' && letter[1] != '-')) return m;
    m.effect = effect;
    m.value = letter[1] == '+' ? onValue : 0;
    m.used = 2;
    m.kind = Markup::kToken;
    return m;
}

// What the bytes from the letter on say, without any effect yet.
Markup scanMarkup(const char *letter) {
    switch (*letter) {
        case '\0': {
            Markup m = malformed();
            m.kind = Markup::kEnd;
            return m;
        }
        case 'c': return scanColor(letter, 3);
        case 'a': return scanColor(letter, 4);
        case 'b': return scanSwitch(letter, Markup::kBold, 1);
        case 'i': return scanSwitch(letter, Markup::kItalics, kItalicSlant);
        default: {
            Markup m = malformed();
            m.kind = Markup::kLiteral;
            return m;
        }
    }
}

}  // namespace gridfont
