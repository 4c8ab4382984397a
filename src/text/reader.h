// The text as the walk reads it: one item at a time, a glyph with its font
// code, a tab, a newline or a backslash, and how many bytes it takes. In
// the byte encoding every byte is an item; in a UTF-8 encoding each
// character is, drawn as the code its code page has for it.
#ifndef GRIDFONT_TEXT_READER_H
#define GRIDFONT_TEXT_READER_H

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gridfont.h"
#include "text/code_pages.h"

namespace gridfont {

struct Item {
    enum Kind { kEnd, kGlyph, kTab, kNewline, kBackslash };
    Kind kind;
    unsigned char code;  // kGlyph: the font code
    int length;          // bytes of the text it takes
};

constexpr unsigned char kReplacement = '?';  // for a character the code page lacks, and ill-formed UTF-8

// One UTF-8 character at `p`, or the maximal subpart of an ill-formed one
// (valid false): a lead byte and the continuation bytes that may follow it,
// so that each broken piece stands for one replacement, as Unicode
// recommends. Never reads past a NUL: a byte is looked at only when the ones
// before it were continuation bytes.
struct Decoded {
    char32_t character;
    int length;
    bool valid;
};

inline Decoded decodeUtf8(const unsigned char *p) {
    const unsigned b0 = p[0];
    auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    if (b0 < 0x80) return {b0, 1, true};
    if (b0 < 0xC2) return {0, 1, false};  // a stray continuation byte, or an overlong lead
    if (b0 < 0xE0) {
        if (!in(p[1], 0x80, 0xBF)) return {0, 1, false};
        return {((b0 & 0x1Fu) << 6) | (p[1] & 0x3Fu), 2, true};
    }
    if (b0 < 0xF0) {
        // E0 must not be overlong, ED must not reach the surrogates.
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
        if (!in(p[1], lo, hi)) return {0, 1, false};
        if (!in(p[2], 0x80, 0xBF)) return {0, 2, false};
        return {((b0 & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu), 3, true};
    }
    if (b0 < 0xF5) {
        // F0 must not be overlong, F4 must not pass U+10FFFF.
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
        if (!in(p[1], lo, hi)) return {0, 1, false};
        if (!in(p[2], 0x80, 0xBF)) return {0, 2, false};
        if (!in(p[3], 0x80, 0xBF)) return {0, 3, false};
        return {((b0 & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu), 4, true};
    }
    return {0, 1, false};
}

// What a byte starts, for the byte encoding and for UTF-8. In UTF-8 every
// byte from 0x80 on belongs to a character of more than one byte, and the
// control characters go through the code page like them (none shows one);
// printable ASCII is itself in every code page.
enum ByteKind : uint8_t { kByteGlyph, kByteEnd, kByteTab, kByteNewline, kByteBackslash, kByteUtf8 };

using ByteKinds = std::array<uint8_t, 256>;

constexpr ByteKinds makeByteKinds(bool utf8) {
    ByteKinds k{};
    for (unsigned b = 0; b < 256 && utf8; ++b) k[b] = b < 0x20 || b >= 0x7F ? kByteUtf8 : kByteGlyph;
    k['\0'] = kByteEnd;
    k['\t'] = kByteTab;
    k['\n'] = kByteNewline;
    k['\\'] = kByteBackslash;
    return k;
}

constexpr bool printableAsciiIsItself() {
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        const int code = static_cast<int>(c);
        if (codepage::kLatin1CodeOf(c) != code || codepage::kCp1252CodeOf(c) != code ||
            codepage::kCp437CodeOf(c) != code)
            return false;
    }
    return true;
}
static_assert(printableAsciiIsItself(), "the UTF-8 reader takes printable ASCII as its own code");

inline constexpr ByteKinds kByteKinds = makeByteKinds(false);
inline constexpr ByteKinds kUtf8Kinds = makeByteKinds(true);

struct TextReader {
    const codepage::CodeOf *codeOf;  // null: every byte is a code
    const ByteKinds *kinds;

    __attribute__((always_inline)) Item read(const char *text) const {
        const auto *p = reinterpret_cast<const unsigned char *>(text);
        const uint8_t kind = (*kinds)[p[0]];
        if (__builtin_expect(kind == kByteGlyph, 1)) return {Item::kGlyph, p[0], 1};
        switch (kind) {
            case kByteEnd: return {Item::kEnd, 0, 0};
            case kByteTab: return {Item::kTab, 0, 1};
            case kByteNewline: return {Item::kNewline, 0, 1};
            case kByteBackslash: return {Item::kBackslash, 0, 1};
            default: return readCharacter(p);
        }
    }

    // A UTF-8 character: out of the byte path.
    __attribute__((noinline)) Item readCharacter(const unsigned char *p) const {
        const Decoded d = decodeUtf8(p);
        const int code = d.valid ? (*codeOf)(d.character) : -1;
        return {Item::kGlyph, code < 0 ? kReplacement : static_cast<unsigned char>(code), d.length};
    }
};

// The reader of a GRIDFONT_TEXT_* encoding; bytes for any other value.
inline TextReader readerFor(int encoding) {
    switch (encoding) {
        case GRIDFONT_TEXT_UTF8_LATIN1: return {&codepage::kLatin1CodeOf, &kUtf8Kinds};
        case GRIDFONT_TEXT_UTF8_CP1252: return {&codepage::kCp1252CodeOf, &kUtf8Kinds};
        case GRIDFONT_TEXT_UTF8_CP437: return {&codepage::kCp437CodeOf, &kUtf8Kinds};
        default: return {nullptr, &kByteKinds};
    }
}

// Bytes, newlines and tabs of a text in one pass, each saturating at INT_MAX.
struct TextCounts {
    int length;
    int newlines;
    int tabs;
};

inline TextCounts countText(const char *text) {
    const size_t length = std::strlen(text);
    auto count = [&](char c) {
        size_t n = 0;
        for (const char *p = text, *end = text + length;
             (p = static_cast<const char *>(std::memchr(p, c, static_cast<size_t>(end - p)))) != nullptr; ++p)
            ++n;
        return n;
    };
    auto clamp = [](size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); };
    return {clamp(length), clamp(count('\n')), clamp(count('\t'))};
}

}  // namespace gridfont

#endif
