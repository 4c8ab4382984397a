// The one layout walk against the three walks it replaced, over random
// texts and settings. Where the old walks agreed with the rules they must
// agree with the new one glyph for glyph; where they did not, the new walk
// keeps the classic grid's rules (a text without spaces wraps the same with
// and without word wrap).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "legacy_walks.h"
#include "text/layout.h"

namespace {

using gridfont::Fixed;

struct Placed {
    int code, x, y;
    bool operator==(const Placed &o) const { return code == o.code && x == o.x && y == o.y; }
};

std::string show(const std::vector<Placed> &v) {
    std::string s;
    for (const Placed &p : v) s += "(" + std::to_string(p.code) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

struct Collect {
    std::vector<Placed> out;
    void glyph(unsigned char code, Fixed pen, int y) { out.push_back({code, pen.round(), y}); }
    void markup(const gridfont::Markup &) {}
};

std::vector<Placed> newWalk(const std::string &text, const gridfont::LayoutParams &L) {
    Collect c;
    gridfont::layoutText(text.c_str(), L, c);
    return c.out;
}

enum class Old { kChosen, kStream, kLines };

std::vector<Placed> oldWalk(const std::string &text, const gridfont::LayoutParams &L, Old which) {
    legacy::P() = legacy::Params{L.spacing, L.reader, L.size, L.region ? 1 : 0, L.regionX, L.regionY, L.regionW,
                                 L.regionH, L.wrapWords, L.align};
    std::vector<Placed> out;
    auto emit = [&](const legacy::Cell &c) { out.push_back({c.code, c.x, c.y}); };
    const legacy::WalkStart start{L.x, L.y, L.hasLimit, L.limit};
    const legacy::TextStyle style{L.wrapWords, L.align};
    switch (which) {
        case Old::kChosen: legacy::walkCells(text.c_str(), start, emit); break;
        case Old::kStream: legacy::walkStream(text.c_str(), start, *L.spacing, L.reader, emit); break;
        case Old::kLines: legacy::walkLines(text.c_str(), start, *L.spacing, L.reader, style, emit); break;
    }
    return out;
}

// Ink of a font in 8 x 8 cells: random columns, some cells empty.
gridfont::FontData randomFont(std::mt19937 &rng, bool opaque) {
    gridfont::FontData d{};
    d.ink.cellWidth = d.ink.cellHeight = 8;
    d.ink.opaqueBackground = opaque;
    for (int c = 0; c < gridfont::kGlyphs; ++c) {
        const int a = static_cast<int>(rng() % 8), b = static_cast<int>(rng() % 8);
        d.ink.ink[c] = (c == ' ' || rng() % 7 == 0) ? gridfont::Span::none()
                                                    : gridfont::Span{static_cast<int16_t>(a < b ? a : b), static_cast<int16_t>(a < b ? b : a)};
        d.ink.cut[c] = {0.0f, 1.0f, 0.0f, 1.0f};
    }
    return d;
}

std::string randomText(std::mt19937 &rng, bool spaces) {
    static const char *const kPieces[] = {"a", "m", "i", "W", "x", "\t", "\n", "\\b+", "\\i-", "\\c(1 2 3)", "\\q",
                                          "\\c(1,", "\xC3\xA9", "\xFF", "\\", "ab", "mm"};
    const int n = static_cast<int>(rng() % 24);
    std::string t;
    for (int i = 0; i < n; ++i) {
        if (spaces && rng() % 4 == 0) {
            t += rng() % 3 == 0 ? "  " : " ";
        } else {
            t += kPieces[rng() % (sizeof kPieces / sizeof kPieces[0])];
        }
    }
    return t;
}

bool hasToken(const std::string &t) { return t.find('\\') != std::string::npos; }
bool hasSpace(const std::string &t) { return t.find(' ') != std::string::npos; }
bool hasNewline(const std::string &t) { return t.find('\n') != std::string::npos; }

TEST(WalkOracle, OneWalkAgreesWithTheWalksItReplaced) {
    std::mt19937 rng(20261221);
    gridfont::Spacing sp;
    int compared[3] = {0, 0, 0};
    for (int round = 0; round < 60000; ++round) {
        const int mode = static_cast<int>(rng() % 3);
        const gridfont::FontData data = randomFont(rng, rng() % 2 == 0);
        static const int kSizes[] = {1, 5, 12, 16, -3, 0};
        const int size = kSizes[rng() % 6];
        gridfont::buildSpacing(sp, data, mode, size, 0.0625f, 0.0625f);
        gridfont::LayoutParams L{};
        L.spacing = &sp;
        L.reader = gridfont::readerFor(static_cast<int>(rng() % 4));
        L.size = size;
        L.x = static_cast<int>(rng() % 200) - 20;
        L.y = static_cast<int>(rng() % 200);
        L.region = rng() % 2 == 0;
        L.regionX = static_cast<int>(rng() % 100) - 10;
        L.regionW = static_cast<int>(rng() % 150) - 5;
        L.regionH = static_cast<int>(rng() % 80) - 5;
        L.regionY = static_cast<int>(rng() % 200) - L.regionH;
        L.hasLimit = rng() % 2 == 0;
        L.limit = static_cast<int>(rng() % 200);
        L.wrapWords = rng() % 2 == 0;
        L.align = static_cast<int>(rng() % 3);
        const std::string text = randomText(rng, rng() % 2 == 0);
        SCOPED_TRACE(testing::Message() << "round " << round << " mode " << mode << " size " << size << " text '"
                                        << text << "' region " << L.region << " " << L.regionX << "," << L.regionY
                                        << " " << L.regionW << "x" << L.regionH << " limit " << L.hasLimit << " "
                                        << L.limit << " words " << L.wrapWords << " align " << L.align);
        const bool ahead = L.align != GRIDFONT_ALIGN_LEFT || (L.wrapWords && L.region);
        const std::vector<Placed> now = newWalk(text, L);
        if (!ahead) {
            // Left-aligned lines that wrap at characters: as before, exactly.
            ASSERT_EQ(show(now), show(oldWalk(text, L, Old::kChosen)));
            ++compared[0];
        } else if (L.align == GRIDFONT_ALIGN_LEFT && !hasSpace(text)) {
            // Word wrap of a text without spaces changes nothing (but for
            // where a newline goes: to the region's edge, which a call at
            // the region's x makes the same).
            gridfont::LayoutParams atEdge = L;
            atEdge.x = L.regionX;
            ASSERT_EQ(show(newWalk(text, atEdge)), show(oldWalk(text, atEdge, Old::kStream)));
            ++compared[1];
        } else if (!L.hasLimit && size > 0 && !hasToken(text) &&
                   (!L.region || (L.wrapWords && !hasNewline(text) && L.regionW >= sp.maxStep.round() + 1))) {
            // Aligned and word-wrapped lines where the old line walk kept
            // the rules: no right limit (it did not test it at newlines);
            // in a region no item wider than the region (it put one on the
            // line anyway) and no tokens or newlines (it gave them no room
            // in the region's wrap test, where every other walk gives them
            // a blank's).
            ASSERT_EQ(show(now), show(oldWalk(text, L, Old::kLines)));
            ++compared[2];
        }
    }
    // Every kind of case was met often.
    EXPECT_GT(compared[0], 10000);
    EXPECT_GT(compared[1], 1000);
    EXPECT_GT(compared[2], 1000);
}

}  // namespace
