// The load's ink scan, built into this test from the library's source,
// against a plain texel-by-texel reading of what it finds, over one table of
// image sizes, grids and depths: every path of the scan (vector blocks and
// their tails, the pass that also exchanges red and blue, coverage and
// colour images) meets the same reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "load/ink_scan.h"
#include "text/font_data.h"

namespace {

using gridfont::FontInk;
using gridfont::Span;
using Bytes = std::vector<unsigned char>;

struct Image {
    int width, height, bpp;
    Bytes data;  // upright, first row the picture's bottom
    unsigned char *at(int x, int y) {
        return data.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * static_cast<size_t>(bpp);
    }
};

// Rectangles of ink in random cells on a background of one colour: grey
// coverage, RGBA with coverage in alpha (colours vary, as the exchange must
// show), or opaque colours on a dark background.
Image makeImage(int width, int height, int bpp, int rows, int cols, unsigned seed) {
    std::mt19937 rng(seed);
    Image im{width, height, bpp, Bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bpp))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char *p = im.at(x, y);
            for (int k = 0; k < bpp; ++k) p[k] = bpp == 4 ? static_cast<unsigned char>(rng()) : 0;
            if (bpp == 4) p[3] = 0;
            if (bpp == 3) p[0] = 20, p[1] = 30, p[2] = 40;
        }
    const int cw = width / cols, ch = height / rows;
    for (int c = 0; c < 256 && cw > 0 && ch > 0; ++c) {
        if (rng() % 3 != 0) continue;  // most cells empty: the background is most of the picture
        const int x0 = c % cols * cw, y0 = height - (c / cols + 1) * ch;
        const int a = static_cast<int>(rng() % static_cast<unsigned>(cw)), b = static_cast<int>(rng() % static_cast<unsigned>(cw));
        const int lo = static_cast<int>(rng() % static_cast<unsigned>(ch)), hi = static_cast<int>(rng() % static_cast<unsigned>(ch));
        const unsigned char level = static_cast<unsigned char>(rng() % 2 ? 255 : 1 + rng() % 100);
        for (int y = std::min(lo, hi); y <= std::max(lo, hi); ++y)
            for (int x = std::min(a, b); x <= std::max(a, b); ++x) {
                unsigned char *p = im.at(x0 + x, y0 + y);
                if (bpp == 1) p[0] = level;
                if (bpp == 4) p[3] = level;
                if (bpp == 3) p[0] = p[1] = p[2] = level;
            }
    }
    return im;
}

// Each glyph's ink band by band, texel by texel: the cell's rows from the
// top in kBands parts (one a row in smaller cells).
gridfont::FontProfiles referenceProfiles(Image im, int rows, int cols, bool colours) {
    gridfont::FontProfiles out;
    const int cw = im.width / cols, ch = im.height / rows;
    out.bands = std::min(ch, gridfont::kBands);
    for (int c = 0; c < 256; ++c) {
        const int x0 = c % cols * cw, top = im.height - c / cols * ch - 1;  // the cell's top row
        for (int b = 0; b < out.bands; ++b) {
            Span s = Span::none();
            for (int t = b * ch / out.bands; t < (b + 1) * ch / out.bands; ++t)
                for (int x = 0; x < cw; ++x) {
                    const unsigned char *p = im.at(x0 + x, top - t);
                    const int v = colours ? std::max({std::abs(p[0] - 20), std::abs(p[1] - 30), std::abs(p[2] - 40)})
                                          : p[im.bpp - 1];
                    if (v > gridfont::kInkThreshold) s.join(x, x);
                }
            out.left[c][b] = s.first;
            out.right[c][b] = s.last;
        }
    }
    return out;
}

std::string profileText(const gridfont::FontProfiles &p) {
    std::string s = std::to_string(p.bands) + ":";
    for (int c = 0; c < 256; ++c)
        for (int b = 0; b < p.bands; ++b) s += std::to_string(p.left[c][b]) + "-" + std::to_string(p.right[c][b]) + " ";
    return s;
}

// What the scan should find, texel by texel.
FontInk reference(Image im, int rows, int cols) {
    FontInk ink{};
    for (Span &s : ink.ink) s = Span::none();
    for (gridfont::CellCut &c : ink.cut) c = {0.0f, 1.0f, 0.0f, 1.0f};
    ink.cellWidth = im.width / cols;
    ink.cellHeight = im.height / rows;
    const int cw = ink.cellWidth, ch = ink.cellHeight;
    const bool colours = im.bpp == 3;  // the test's 32-bit images always vary in alpha
    ink.opaqueBackground = colours;
    auto cover = [&](int x, int y) {
        x = (x + im.width) % im.width, y = (y + im.height) % im.height;
        const unsigned char *p = im.at(x, y);
        if (colours) return std::max({std::abs(p[0] - 20), std::abs(p[1] - 30), std::abs(p[2] - 40)});
        return static_cast<int>(p[im.bpp - 1]);
    };
    for (int c = 0; c < 256; ++c) {
        const int x0 = c % cols * cw, y0 = im.height - (c / cols + 1) * ch;
        for (int x = 0; x < cw; ++x)
            for (int y = 0; y < ch; ++y)
                if (cover(x0 + x, y0 + y) > gridfont::kInkThreshold) ink.ink[c].join(x, x);
        if (colours) continue;
        Span columns = Span::none(), rowsCovered = Span::none();
        for (int y = -1; y <= ch; ++y)
            for (int x = -1; x <= cw; ++x)
                if (cover(x0 + x, y0 + y) > 0) columns.join(x, x), rowsCovered.join(y, y);
        ink.clear[c] = columns.empty();
        if (columns.empty()) continue;
        auto fraction = [](int n, int of) { return static_cast<float>(std::clamp(n, 0, of)) / static_cast<float>(of); };
        ink.cut[c] = {fraction(columns.first - 1, cw), fraction(columns.last + 2, cw),
                      fraction(rowsCovered.first - 1, ch), fraction(rowsCovered.last + 2, ch)};
    }
    // The baseline: the lowest inked row of each capital and digit, the row
    // most of them share, the higher one of a tie. The test's glyphs are
    // rectangles of one level, so the line is that row's bottom edge.
    std::vector<int> standing(static_cast<size_t>(ch), 0);
    for (const char *group : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"})
        for (const char *p = group; *p != '\0'; ++p) {
            const int c = static_cast<unsigned char>(*p), x0 = c % cols * cw, y0 = im.height - (c / cols + 1) * ch;
            for (int y = 0, found = 0; y < ch && !found; ++y)
                for (int x = 0; x < cw && !found; ++x)
                    if (cover(x0 + x, y0 + y) > gridfont::kInkThreshold) found = ++standing[static_cast<size_t>(y)];
        }
    int line = -1;
    for (int y = 0; y < ch; ++y)
        if (standing[static_cast<size_t>(y)] > 0 && (line < 0 || standing[static_cast<size_t>(y)] >= standing[static_cast<size_t>(line)]))
            line = y;
    ink.baseline = line < 0 ? 0 : 64 * line;
    return ink;
}

std::string spans(const FontInk &ink) {
    std::string s;
    for (int c = 0; c < 256; ++c) {
        s += std::to_string(ink.ink[c].first) + ":" + std::to_string(ink.ink[c].last) + (ink.clear[c] ? "c" : "") + " " +
             std::to_string(ink.cut[c].left) + "," + std::to_string(ink.cut[c].right) + "," +
             std::to_string(ink.cut[c].bottom) + "," + std::to_string(ink.cut[c].top) + ";";
    }
    return s;
}

TEST(InkScan, FindsWhatTheTexelsSayAtEverySizeAndDepth) {
    struct Case {
        int width, height, rows, cols;
    } cases[] = {{16, 16, 16, 16}, {32, 16, 16, 16}, {64, 64, 16, 16}, {128, 512, 16, 16},
                 {512, 512, 16, 16}, {256, 64, 8, 32}, {64, 256, 32, 8}, {8, 8, 16, 16},
                 // Rows shorter than a vector: the loops' tails.
                 {8, 256, 256, 1}, {2, 512, 256, 1}, {4, 256, 256, 1}};
    unsigned seed = 1;
    for (const Case &c : cases) {
        for (int bpp : {1, 3, 4}) {
            for (bool redFirst : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " grid " << c.rows << "x" << c.cols
                                                << " bpp " << bpp << (redFirst ? " exchanging" : ""));
                const Image im = makeImage(c.width, c.height, bpp, c.rows, c.cols, ++seed);
                Image scanned = im;
                FontInk ink;
                gridfont::FontProfiles profiles;
                gridfont::findInk(scanned.data.data(), im.width, im.height, bpp, c.rows, c.cols, redFirst, ink, &profiles);
                // Red and blue exchanged exactly where asked, nothing else moved.
                Bytes expected = im.data;
                if (redFirst && bpp != 1)
                    for (size_t i = 0; i + 2 < expected.size(); i += static_cast<size_t>(bpp)) std::swap(expected[i], expected[i + 2]);
                EXPECT_EQ(scanned.data, expected);
                if (c.width < c.cols || c.height < c.rows) {
                    EXPECT_EQ(ink.cellWidth, 0) << "cells under a texel are unknown";
                    continue;
                }
                const FontInk want = reference(im, c.rows, c.cols);
                EXPECT_EQ(ink.cellWidth, want.cellWidth);
                EXPECT_EQ(ink.opaqueBackground, want.opaqueBackground);
                EXPECT_EQ(spans(ink), spans(want));
                EXPECT_EQ(ink.baseline, want.baseline);
                EXPECT_EQ(profileText(profiles), profileText(referenceProfiles(im, c.rows, c.cols, bpp == 3)));
            }
        }
    }
}

}  // namespace
