// The cell mipmap levels, built into this test from the library's source:
// cells never mix down to the per-cell level, every level equals a plain
// reference written texel by texel, RGBA colour is weighted by alpha, and
// bad geometry or buffers are refused without writing anything.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "load/cell_mipmaps.h"
#include "tga_writer.h"

namespace {

using gridfont::MipChain;
using gridfont::MipGeometry;
using gridfont::MipPlan;
using gridfont::MipStatus;
using Bytes = std::vector<unsigned char>;

// The value of component `c` of a texel of cell `code` in a font whose cells
// are each filled with one colour (its alpha varies from cell to cell, some
// cells clear).
unsigned char cellValue(int code, int bpp, int c) {
    const auto colour = gridfont_support::cellColor(code);
    if (bpp == 1) return colour[0];
    if (c == 3) return static_cast<unsigned char>(code % 5 == 0 ? 0 : 255 - code);
    return colour[static_cast<size_t>(c)];
}

// Upright, rows bottom-up: code 0 is the top-left cell of the picture.
Bytes cellFont(const MipGeometry &g) {
    Bytes img(static_cast<size_t>(g.width * g.height * g.bpp));
    const int cw = g.width / g.cols, ch = g.height / g.rows;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const int code = (g.rows - 1 - y / ch) * g.cols + x / cw;
            for (int c = 0; c < g.bpp; ++c) img[static_cast<size_t>((y * g.width + x) * g.bpp + c)] = cellValue(code, g.bpp, c);
        }
    return img;
}

Bytes build(const MipGeometry &g, const Bytes &level0, MipChain chain, MipPlan &plan) {
    EXPECT_EQ(gridfont::planCellMipmaps(g, chain, plan), MipStatus::kOk);
    Bytes out(plan.totalBytes + 64, 0xA5);  // a guard after the levels
    EXPECT_EQ(gridfont::buildCellMipmaps(g, level0.data(), chain, out.data(), plan.totalBytes), MipStatus::kOk);
    for (size_t i = plan.totalBytes; i < out.size(); ++i) EXPECT_EQ(out[i], 0xA5) << "written past the levels";
    return out;
}

struct Grid {
    int width, height, bpp, rows, cols;
    int cellLevels;  // log2 of the smaller cell side
};

// Every texel of every level down to the per-cell one is exactly its cell's
// colour: nothing of a neighbour got in, and the cell is where it was.
TEST(CellMipmaps, CellsStaySingleColouredDownToOneTexel) {
    const Grid grids[] = {
        {128, 128, 1, 16, 16, 3},  // 8 x 8 cells
        {512, 512, 4, 16, 16, 5},  // the default font's shape at 32 bits
        {128, 256, 3, 16, 16, 3},  // 8 x 16 cells
        {256, 128, 4, 8, 32, 3},   // 8 x 16 cells, another grid
        {512, 32, 1, 1, 256, 1},   // 2 x 32 cells
    };
    for (const Grid &t : grids) {
        const MipGeometry g{t.width, t.height, t.bpp, t.rows, t.cols};
        SCOPED_TRACE(::testing::Message() << t.width << "x" << t.height << " bpp " << t.bpp << " grid " << t.rows
                                          << "x" << t.cols);
        MipPlan plan;
        const Bytes out = build(g, cellFont(g), MipChain::kComplete, plan);
        ASSERT_EQ(plan.cellLevels, t.cellLevels);
        for (int i = 0; i < plan.cellLevels; ++i) {
            const gridfont::MipLevel &l = plan.level[i];
            const int cw = l.width / t.cols, ch = l.height / t.rows;
            int wrong = 0;
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x) {
                    const int code = (t.rows - 1 - y / ch) * t.cols + x / cw;
                    for (int c = 0; c < t.bpp; ++c)
                        wrong += out[l.offset + static_cast<size_t>((y * l.width + x) * t.bpp + c)] !=
                                 cellValue(code, t.bpp, c);
                }
            EXPECT_EQ(wrong, 0) << "level " << i + 1;
        }
        // The level after the per-cell one blends neighbours: its first texel
        // is no cell's colour any more (in grey any average is some code's).
        if (plan.levels > plan.cellLevels && t.bpp > 1) {
            const gridfont::MipLevel &past = plan.level[plan.cellLevels];
            bool anyCell = false;
            for (int code = 0; code < t.rows * t.cols; ++code) {
                bool same = true;
                for (int c = 0; c < t.bpp; ++c) same = same && out[past.offset + static_cast<size_t>(c)] == cellValue(code, t.bpp, c);
                anyCell = anyCell || same;
            }
            EXPECT_FALSE(anyCell);
        }
    }
}

// The meaning, written texel by texel in doubles: each level from the one
// before, over the 4 (or 2) distinct texels below, colour weighted by alpha
// where there is any, rounded half up.
Bytes referenceLevel(const Bytes &in, int w, int h, int bpp, int &ow, int &oh) {
    ow = w > 1 ? w / 2 : 1;
    oh = h > 1 ? h / 2 : 1;
    Bytes out(static_cast<size_t>(ow * oh * bpp));
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            std::vector<const unsigned char *> under;
            for (int dy = 0; dy < (h > 1 ? 2 : 1); ++dy)
                for (int dx = 0; dx < (w > 1 ? 2 : 1); ++dx)
                    under.push_back(&in[static_cast<size_t>((((h > 1 ? 2 * y : y) + dy) * w + (w > 1 ? 2 * x : x) + dx) * bpp)]);
            double alpha = 0;
            for (auto *t : under) alpha += bpp == 4 ? t[3] : 0;
            for (int c = 0; c < bpp; ++c) {
                double v = 0;
                if (bpp == 4 && c < 3 && alpha > 0) {
                    for (auto *t : under) v += double(t[c]) * t[3];
                    v /= alpha;
                } else {
                    for (auto *t : under) v += t[c];
                    v /= double(under.size());
                }
                out[static_cast<size_t>((y * ow + x) * bpp + c)] = static_cast<unsigned char>(std::floor(v + 0.5));
            }
        }
    return out;
}

TEST(CellMipmaps, EveryLevelMatchesThePlainReference) {
    const Grid grids[] = {
        {512, 512, 1, 16, 16, 5}, {512, 512, 4, 16, 16, 5}, {256, 512, 3, 16, 16, 4}, {64, 32, 4, 2, 8, 3},
        {16, 1, 4, 1, 2, 0},      {1, 8, 1, 1, 1, 0},       {2, 2, 3, 1, 1, 1},       {8, 128, 4, 16, 1, 3},
    };
    std::mt19937 rng(7);
    for (const Grid &t : grids) {
        const MipGeometry g{t.width, t.height, t.bpp, t.rows, t.cols};
        Bytes level0(static_cast<size_t>(t.width * t.height * t.bpp));
        // Alpha from {0, 255, anything}, as a font's edges have them.
        for (size_t i = 0; i < level0.size(); ++i) {
            const unsigned r = rng();
            level0[i] = static_cast<unsigned char>(t.bpp == 4 && i % 4 == 3 ? (r % 3 == 0 ? 0 : r % 3 == 1 ? 255 : r >> 8) : r);
        }
        for (MipChain chain : {MipChain::kCells, MipChain::kComplete}) {
            SCOPED_TRACE(::testing::Message() << t.width << "x" << t.height << " bpp " << t.bpp << " grid " << t.rows
                                              << "x" << t.cols << (chain == MipChain::kCells ? " cells" : " complete"));
            MipPlan plan;
            const Bytes out = build(g, level0, chain, plan);
            const int complete = static_cast<int>(std::log2(t.width > t.height ? t.width : t.height));
            ASSERT_EQ(plan.cellLevels, t.cellLevels);
            ASSERT_EQ(plan.levels, chain == MipChain::kCells ? t.cellLevels : complete);
            EXPECT_EQ(gridfont::cellMipmapBytes(g, chain), plan.totalBytes);
            Bytes prev = level0;
            int w = t.width, h = t.height;
            size_t offset = 0;
            for (int i = 0; i < plan.levels; ++i) {
                int ow, oh;
                const Bytes want = referenceLevel(prev, w, h, t.bpp, ow, oh);
                const gridfont::MipLevel &l = plan.level[i];
                ASSERT_EQ(l.width, ow);
                ASSERT_EQ(l.height, oh);
                ASSERT_EQ(l.offset, offset) << "levels follow each other";
                ASSERT_EQ(l.bytes, want.size());
                EXPECT_EQ(Bytes(out.begin() + static_cast<long>(l.offset), out.begin() + static_cast<long>(l.offset + l.bytes)), want)
                    << "level " << i + 1;
                offset += l.bytes;
                prev = want;
                w = ow;
                h = oh;
            }
            EXPECT_EQ(offset, plan.totalBytes);
            if (chain == MipChain::kComplete) {
                EXPECT_EQ(w * h, 1);
            }
        }
    }
}

// A 2 x 2 RGBA image, one cell: the one level's texel.
TEST(CellMipmaps, RgbaColourIsWeightedByAlpha) {
    struct Case {
        const char *what;
        Bytes texels;  // four RGBA texels
        Bytes want;
    } cases[] = {
        {"one opaque red among clear black keeps red",
         {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {255, 0, 0, 64}},
        {"clear white does not lighten opaque black",
         {255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255}, {0, 0, 0, 128}},
        {"partial alphas weight the colour (59500 / 340 = 175)",
         {200, 10, 0, 255, 100, 20, 0, 85, 0, 0, 0, 0, 0, 0, 0, 0}, {175, 13, 0, 85}},
        {"all clear: the plain average",
         {10, 0, 1, 0, 20, 0, 2, 0, 30, 0, 2, 0, 40, 0, 2, 0}, {25, 0, 2, 0}},
    };
    const MipGeometry g{2, 2, 4, 1, 1};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MipPlan plan;
        const Bytes out = build(g, c.texels, MipChain::kComplete, plan);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), c.want);
    }
}

TEST(CellMipmaps, BadInputIsRefusedAndNothingWritten) {
    const struct {
        MipGeometry g;
        const char *what;
    } bad[] = {
        {{0, 512, 1, 16, 16}, "zero width"},           {{512, -512, 1, 16, 16}, "negative height"},
        {{384, 512, 1, 16, 16}, "width not a power of two"}, {{1024, 512, 1, 16, 16}, "wider than 512"},
        {{512, 512, 2, 16, 16}, "2 bytes a texel"},    {{512, 512, 0, 16, 16}, "no bytes a texel"},
        {{512, 512, 1, 0, 16}, "no rows"},             {{512, 512, 1, 16, -16}, "negative columns"},
        {{512, 512, 1, 16, 24}, "24 columns"},         {{512, 512, 1, 3, 16}, "3 rows"},
        {{16, 512, 1, 16, 32}, "cells narrower than a texel"}, {{512, 512, 1, 16, 1 << 30}, "huge grid"},
    };
    Bytes src(512 * 512 * 4, 1), out(2 * 512 * 512 * 4, 0xA5);
    for (const auto &b : bad) {
        SCOPED_TRACE(b.what);
        MipPlan plan;
        EXPECT_EQ(gridfont::planCellMipmaps(b.g, MipChain::kComplete, plan), MipStatus::kBadGeometry);
        EXPECT_EQ(plan.levels, 0);
        EXPECT_EQ(gridfont::cellMipmapBytes(b.g, MipChain::kCells), 0u);
        EXPECT_EQ(gridfont::buildCellMipmaps(b.g, src.data(), MipChain::kComplete, out.data(), out.size()),
                  MipStatus::kBadGeometry);
    }

    const MipGeometry g{64, 64, 4, 16, 16};
    const size_t need = gridfont::cellMipmapBytes(g, MipChain::kCells);
    ASSERT_EQ(need, size_t{(32 * 32 + 16 * 16) * 4});
    EXPECT_EQ(gridfont::buildCellMipmaps(g, nullptr, MipChain::kCells, out.data(), out.size()), MipStatus::kNoPixels);
    EXPECT_EQ(gridfont::buildCellMipmaps(g, src.data(), MipChain::kCells, nullptr, need), MipStatus::kNoPixels);
    EXPECT_EQ(gridfont::buildCellMipmaps(g, src.data(), MipChain::kCells, out.data(), need - 1),
              MipStatus::kBufferTooSmall);
    // Levels written over the image they are made from.
    EXPECT_EQ(gridfont::buildCellMipmaps(g, src.data(), MipChain::kCells, src.data() + 64 * 64 * 4 - 1, need),
              MipStatus::kOverlap);
    EXPECT_EQ(gridfont::buildCellMipmaps(g, out.data() + 8, MipChain::kCells, out.data(), need), MipStatus::kOverlap);
    for (unsigned char c : out) ASSERT_EQ(c, 0xA5);
    for (size_t i = 0; i < 64 * 64 * 4; ++i) ASSERT_EQ(src[i], 1);

    // Cells of one texel have no level to build: nothing to read or write.
    const MipGeometry ones{16, 16, 1, 16, 16};
    EXPECT_EQ(gridfont::cellMipmapBytes(ones, MipChain::kCells), 0u);
    EXPECT_EQ(gridfont::buildCellMipmaps(ones, nullptr, MipChain::kCells, nullptr, 0), MipStatus::kOk);
}

}  // namespace
