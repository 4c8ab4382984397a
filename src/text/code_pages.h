// The code pages of grid fonts: which Unicode character each of a font's
// 256 codes shows. gridfont-make draws its fonts from these tables, and the
// library maps UTF-8 text to font codes with the same ones, so the two
// cannot disagree. A zero entry means no character: the cell stays empty,
// and text asks for it in vain.
#ifndef GRIDFONT_CODE_PAGES_H
#define GRIDFONT_CODE_PAGES_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace gridfont {
namespace codepage {

using CodePageTable = std::array<char32_t, 256>;

constexpr bool isControl(unsigned code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// ISO-8859-1 is the first 256 code points of Unicode; its control codes have
// nothing to draw.
constexpr CodePageTable makeLatin1() {
    CodePageTable t{};
    for (unsigned c = 0; c < 256; ++c) t[c] = isControl(c) ? 0 : static_cast<char32_t>(c);
    return t;
}

// Windows-1252 is ISO-8859-1 with printable characters in most of 0x80-0x9F;
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr CodePageTable makeCp1252() {
    CodePageTable t = makeLatin1();
    for (std::size_t i = 0; i < 32; ++i) t[0x80 + i] = kCp1252High[i];
    return t;
}

// CP437 as the IBM PC displays it: 0x01-0x1F and 0x7F are the well-known
// symbols (smileys, card suits, arrows, the house), because a bitmap font of
// this code page exists to show them; 0x00 is blank.
constexpr char32_t kCp437Low[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr CodePageTable makeCp437() {
    CodePageTable t{};
    for (std::size_t i = 0; i < 32; ++i) t[i] = kCp437Low[i];
    for (std::size_t i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
    t[0x7F] = 0x2302;
    for (std::size_t i = 0; i < 128; ++i) t[0x80 + i] = kCp437High[i];
    return t;
}

inline constexpr CodePageTable kLatin1 = makeLatin1();
inline constexpr CodePageTable kCp1252 = makeCp1252();
inline constexpr CodePageTable kCp437 = makeCp437();

// A wrong row in a table shifts every character after it; pin a few that sit
// at row boundaries.
static_assert(kLatin1[0x1F] == 0 && kLatin1['A'] == U'A' && kLatin1[0x9F] == 0 && kLatin1[0xE9] == 0xE9);
static_assert(kCp1252[0x80] == 0x20AC && kCp1252[0x81] == 0 && kCp1252[0x9F] == 0x0178 && kCp1252[0xA0] == 0xA0);
static_assert(kCp437[0x01] == 0x263A && kCp437[0x7F] == 0x2302 && kCp437[0xB0] == 0x2591);
static_assert(kCp437[0xDB] == 0x2588 && kCp437[0xE0] == 0x03B1 && kCp437[0xFF] == 0x00A0);

// From a character back to the code that shows it: the table's characters
// sorted, searched by halves.
struct CodeOf {
    struct Entry {
        char32_t character;
        uint8_t code;
    };
    std::array<Entry, 256> entries{};
    int count = 0;

    // The code showing `c`, or -1 when the page has none.
    constexpr int operator()(char32_t c) const {
        int lo = 0, hi = count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (entries[static_cast<std::size_t>(mid)].character < c) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo < count && entries[static_cast<std::size_t>(lo)].character == c
                   ? entries[static_cast<std::size_t>(lo)].code
                   : -1;
    }
};

constexpr CodeOf makeCodeOf(const CodePageTable &t) {
    CodeOf r;
    for (std::size_t code = 0; code < 256; ++code) {
        if (t[code] == 0) continue;
        // Insertion in order; a character shown twice keeps its first code.
        int at = r.count;
        while (at > 0 && r.entries[static_cast<std::size_t>(at - 1)].character > t[code]) --at;
        if (at > 0 && r.entries[static_cast<std::size_t>(at - 1)].character == t[code]) continue;
        for (int k = r.count; k > at; --k) r.entries[static_cast<std::size_t>(k)] = r.entries[static_cast<std::size_t>(k - 1)];
        r.entries[static_cast<std::size_t>(at)] = {t[code], static_cast<uint8_t>(code)};
        ++r.count;
    }
    return r;
}

inline constexpr CodeOf kLatin1CodeOf = makeCodeOf(kLatin1);
inline constexpr CodeOf kCp1252CodeOf = makeCodeOf(kCp1252);
inline constexpr CodeOf kCp437CodeOf = makeCodeOf(kCp437);

static_assert(kCp437CodeOf(0x2588) == 0xDB && kCp437CodeOf(U'A') == 'A' && kCp437CodeOf(0x00E9) == 0x82);
static_assert(kCp1252CodeOf(0x20AC) == 0x80 && kCp1252CodeOf(0x0081) == -1 && kLatin1CodeOf(0x00B0) == 0xB0);

}  // namespace codepage
}  // namespace gridfont

#endif
