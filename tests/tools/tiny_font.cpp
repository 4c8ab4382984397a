#include "tiny_font.h"

#include <algorithm>
#include <utility>

namespace tooltest {
namespace {

// sfnt files are big-endian throughout.
class Writer {
public:
    void u8(unsigned v) { bytes_.push_back(static_cast<char>(v & 0xFF)); }
    void u16(unsigned v) {
        u8(v >> 8);
        u8(v);
    }
    void u32(std::uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void i16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
    void zeros(std::size_t n) { bytes_.append(n, '\0'); }
    void bytes(const std::string &b) { bytes_ += b; }
    std::size_t size() const { return bytes_.size(); }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

constexpr int kUnitsPerEm = 1000;
constexpr int kBoxLeft = 100, kBoxRight = 500, kBoxTop = 700, kAdvance = 600;

// One contour of four on-curve points, clockwise as TrueType's outer
// contours are; coordinates are stored as deltas from the previous point.
std::string boxGlyph() {
    Writer w;
    w.i16(1);  // contours
    w.i16(kBoxLeft);
    w.i16(0);
    w.i16(kBoxRight);
    w.i16(kBoxTop);
    w.u16(3);  // last point of the contour
    w.u16(0);  // no instructions
    for (int i = 0; i < 4; ++i) w.u8(0x01);  // on curve, 16-bit x and y
    for (int dx : {kBoxLeft, 0, kBoxRight - kBoxLeft, 0}) w.i16(dx);
    for (int dy : {0, kBoxTop, 0, -kBoxTop}) w.i16(dy);
    w.zeros(2);  // keep glyph offsets 4-byte aligned
    return w.take();
}

// Format 4: one segment per code, mapped through idDelta, then the closing
// 0xFFFF segment.
std::string format4(std::vector<std::pair<std::uint16_t, std::uint16_t>> codeToGlyph) {
    std::sort(codeToGlyph.begin(), codeToGlyph.end());
    codeToGlyph.erase(std::unique(codeToGlyph.begin(), codeToGlyph.end(),
                                  [](const auto &a, const auto &b) { return a.first == b.first; }),
                      codeToGlyph.end());
    if (codeToGlyph.empty() || codeToGlyph.back().first != 0xFFFF) codeToGlyph.emplace_back(0xFFFF, 0);
    const unsigned segments = static_cast<unsigned>(codeToGlyph.size());
    unsigned searchRange = 2, entrySelector = 0;
    while (searchRange * 2 <= segments * 2) {
        searchRange *= 2;
        ++entrySelector;
    }
    Writer w;
    w.u16(4);
    w.u16(16 + 8 * segments);
    w.u16(0);  // language
    w.u16(segments * 2);
    w.u16(searchRange);
    w.u16(entrySelector);
    w.u16(segments * 2 - searchRange);
    for (const auto &m : codeToGlyph) w.u16(m.first);  // end codes
    w.u16(0);
    for (const auto &m : codeToGlyph) w.u16(m.first);  // start codes
    for (const auto &m : codeToGlyph) w.u16((m.second - m.first) & 0xFFFFu);  // (code + delta) = glyph
    for (std::size_t i = 0; i < codeToGlyph.size(); ++i) w.u16(0);  // no glyph index array
    return w.take();
}

}  // namespace

CharMap unicodeMap(std::vector<std::uint16_t> codes, std::vector<std::string> names) {
    return CharMap{3, 1, std::move(codes), std::move(names)};
}

CharMap symbolMap(std::vector<std::uint16_t> codes) { return CharMap{3, 0, std::move(codes), {}}; }

std::vector<std::uint16_t> codesOf(const std::string &chars) {
    std::vector<std::uint16_t> codes;
    for (unsigned char c : chars) codes.push_back(c);
    return codes;
}

std::string tinyTrueType(const std::vector<CharMap> &maps) {
    // Glyph 0 is the empty .notdef; each mapped code gets the next glyph.
    std::vector<std::string> subtables;
    std::vector<std::string> names(1, ".notdef");
    bool named = false;
    unsigned glyphs = 1;
    for (const CharMap &m : maps) {
        std::vector<std::pair<std::uint16_t, std::uint16_t>> codeToGlyph;
        for (std::size_t i = 0; i < m.codes.size(); ++i) {
            codeToGlyph.emplace_back(m.codes[i], static_cast<std::uint16_t>(glyphs++));
            names.push_back(i < m.names.size() ? m.names[i] : ".notdef");
        }
        named = named || !m.names.empty();
        subtables.push_back(format4(std::move(codeToGlyph)));
    }
    const std::string box = boxGlyph();

    std::vector<std::pair<std::string, std::string>> tables;  // tag, data; sorted by tag below
    if (!maps.empty()) {
        Writer cmap;
        cmap.u16(0);
        cmap.u16(static_cast<unsigned>(maps.size()));
        std::uint32_t offset = static_cast<std::uint32_t>(4 + 8 * maps.size());
        for (std::size_t i = 0; i < maps.size(); ++i) {
            cmap.u16(maps[i].platform);
            cmap.u16(maps[i].encoding);
            cmap.u32(offset);
            offset += static_cast<std::uint32_t>(subtables[i].size());
        }
        for (const std::string &s : subtables) cmap.bytes(s);
        tables.emplace_back("cmap", cmap.take());
    }
    {
        Writer glyf, loca;
        loca.u32(0);
        loca.u32(0);  // .notdef has no outline
        for (unsigned g = 1; g < glyphs; ++g) {
            glyf.bytes(box);
            loca.u32(static_cast<std::uint32_t>(glyf.size()));
        }
        tables.emplace_back("glyf", glyf.take());
        tables.emplace_back("loca", loca.take());
    }
    {
        Writer head;
        head.u32(0x00010000);
        head.u32(0x00010000);  // font revision
        head.u32(0);           // checksum adjustment (not checked)
        head.u32(0x5F0F3CF5);
        head.u16(0x000B);  // baseline at y = 0, integer scaling
        head.u16(kUnitsPerEm);
        head.zeros(16);  // created, modified
        for (int v : {0, 0, kBoxRight, kBoxTop}) head.i16(v);
        head.u16(0);   // style
        head.u16(8);   // smallest readable size
        head.i16(2);   // direction hint
        head.i16(1);   // long loca offsets
        head.i16(0);
        tables.emplace_back("head", head.take());
    }
    {
        Writer hhea;
        hhea.u32(0x00010000);
        hhea.i16(800);   // ascender
        hhea.i16(-200);  // descender
        hhea.i16(0);     // line gap
        hhea.u16(kAdvance);
        hhea.i16(0);  // min left side bearing
        hhea.i16(0);  // min right side bearing
        hhea.i16(kBoxRight);
        hhea.i16(1);  // caret slope rise
        hhea.i16(0);  // run
        hhea.zeros(2 + 8);
        hhea.i16(0);  // metric data format
        hhea.u16(glyphs);
        tables.emplace_back("hhea", hhea.take());
    }
    {
        Writer hmtx;
        for (unsigned g = 0; g < glyphs; ++g) {
            hmtx.u16(kAdvance);
            hmtx.i16(g == 0 ? 0 : kBoxLeft);
        }
        tables.emplace_back("hmtx", hmtx.take());
    }
    {
        Writer maxp;
        maxp.u32(0x00010000);
        maxp.u16(glyphs);
        maxp.u16(4);  // points
        maxp.u16(1);  // contours
        maxp.zeros(4);
        maxp.u16(2);  // zones
        maxp.zeros(16);
        tables.emplace_back("maxp", maxp.take());
    }
    {
        Writer post;
        post.u32(named ? 0x00020000 : 0x00030000);  // with or without glyph names
        post.u32(0);
        post.i16(-100);
        post.i16(50);
        post.zeros(20);
        if (named) {
            // Index 0 is the standard .notdef; 258 on are the names that
            // follow as Pascal strings.
            post.u16(glyphs);
            unsigned own = 258;
            for (const std::string &n : names) post.u16(n == ".notdef" ? 0 : own++);
            for (const std::string &n : names) {
                if (n == ".notdef") continue;
                post.u8(static_cast<unsigned>(n.size()));
                post.bytes(n);
            }
        }
        tables.emplace_back("post", post.take());
    }
    std::sort(tables.begin(), tables.end());

    Writer file;
    const unsigned count = static_cast<unsigned>(tables.size());
    unsigned searchRange = 16, entrySelector = 0;
    while (searchRange * 2 <= count * 16) {
        searchRange *= 2;
        ++entrySelector;
    }
    file.u32(0x00010000);
    file.u16(count);
    file.u16(searchRange);
    file.u16(entrySelector);
    file.u16(count * 16 - searchRange);
    std::uint32_t offset = 12 + 16 * count;
    for (const auto &t : tables) {
        file.bytes(t.first);
        file.u32(0);  // checksum (not checked)
        file.u32(offset);
        file.u32(static_cast<std::uint32_t>(t.second.size()));
        offset += static_cast<std::uint32_t>((t.second.size() + 3) & ~std::size_t{3});
    }
    for (const auto &t : tables) {
        file.bytes(t.second);
        file.zeros((4 - t.second.size() % 4) % 4);
    }
    return file.take();
}

}  // namespace tooltest
