// The glyph grid: fontMakeMap, the grid test of fontLoadEx, the load entry
// points without a context (tracer answers, forwarding off), fontCheckSize.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "fs_util.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "tga_writer.h"

namespace {

using gridfont_support::TempDir;

using GlyphMapTest = gridfont_support::LibraryTest;

// Compares floats by representation: unlike ==, it tells -0.0f from 0.0f and lets a NaN equal
// itself. The memcpy reads the bytes without breaking the aliasing rules.
std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// cellU is 1 / cols and cellV is 1 / rows, written out as literals so the expected cell size isn't
// computed the way the library might compute it.
struct Grid {
    int rows, cols;
    float cellU, cellV;
};

// The nine ways to write 256 as rows x cols. Both factors are powers of two, so the cell sizes and
// their multiples are exact in a float and can be compared bit for bit. Keep 16 x 16 at index 4:
// the fontLoad check picks it by position.
const Grid kGrids[] = {
    {1, 256, 0.00390625f, 1.0f},   {2, 128, 0.0078125f, 0.5f},  {4, 64, 0.015625f, 0.25f},
    {8, 32, 0.03125f, 0.125f},     {16, 16, 0.0625f, 0.0625f},  {32, 8, 0.125f, 0.03125f},
    {64, 4, 0.25f, 0.015625f},     {128, 2, 0.5f, 0.0078125f},  {256, 1, 1.0f, 0.00390625f},
};

// Both values lie outside 0 to 1, where the origins of an accepted grid fall, so an entry that
// still holds them was not written.
const GlyphOrigin kSentinel = {123.5f, -77.25f};

// Covers the whole table, including entry 256, which lies past the last character code.
void fillTable(GlyphOrigin value) {
    for (GlyphOrigin &p : tPoints) p = value;
}

// Entry c at column c % cols, row c / cols from the top, exact.
void expectMap(const Grid &g) {
    EXPECT_EQ(bits(font.cellU), bits(g.cellU)) << g.rows << "x" << g.cols;
    EXPECT_EQ(bits(font.cellV), bits(g.cellV)) << g.rows << "x" << g.cols;
    // Stops after five wrong entries, so a broken map doesn't report all 256 codes.
    int wrong = 0;
    for (int c = 0; c < 256 && wrong < 5; ++c) {
        const float u = static_cast<float>(c % g.cols) * g.cellU;
        // The + 1 gives the cell's lower edge, as v grows upwards. On 16 x 16, code 65 is column
        // 1, row 4: u = 0.0625 and v = 1 - 5 * 0.0625 = 0.6875.
        const float v = 1.0f - static_cast<float>(c / g.cols + 1) * g.cellV;
        if (bits(tPoints[c].u) != bits(u) || bits(tPoints[c].v) != bits(v)) {
            ++wrong;
            ADD_FAILURE() << g.rows << "x" << g.cols << " code " << c << ": (" << tPoints[c].u << ", "
                          << tPoints[c].v << "), want (" << u << ", " << v << ")";
        }
    }
    // Holds only if the caller filled the table with kSentinel before the map was made.
    EXPECT_EQ(bits(tPoints[256].u), bits(kSentinel.u)) << "entry 256 written";
    EXPECT_EQ(bits(tPoints[256].v), bits(kSentinel.v)) << "entry 256 written";
}

TEST_F(GlyphMapTest, MakeMapIsExactForEveryAcceptedGrid) {
    for (const Grid &g : kGrids) {
        // Refilled for each grid, so entries left by the previous one can't pass for new ones.
        fillTable(kSentinel);
        font.gridRows = g.rows;
        font.gridCols = g.cols;
        fontMakeMap();
        expectMap(g);
    }
}

TEST_F(GlyphMapTest, KnownEntries) {
    struct Case {
        int rows, cols, code;
        float u, v;
    };
    // Literal answers, independent of the formula in expectMap. On 8 x 32, code 33 is column 1,
    // row 1: u = 1 / 32 and v = 1 - 2 / 8 = 0.75.
    const Case cases[] = {
        {16, 16, 0, 0.0f, 0.9375f},   {16, 16, 65, 0.0625f, 0.6875f}, {16, 16, 255, 0.9375f, 0.0f},
        {8, 32, 33, 0.03125f, 0.75f}, {8, 32, 0, 0.0f, 0.875f},       {8, 32, 255, 0.96875f, 0.0f},
        {256, 1, 7, 0.0f, 1.0f - 8.0f / 256}, {1, 256, 7, 7.0f / 256, 0.0f},
    };
    for (const Case &c : cases) {
        font.gridRows = c.rows;
        font.gridCols = c.cols;
        fontMakeMap();
        EXPECT_EQ(tPoints[c.code].u, c.u) << c.rows << "x" << c.cols << " code " << c.code;
        EXPECT_EQ(tPoints[c.code].v, c.v) << c.rows << "x" << c.cols << " code " << c.code;
    }
}

TEST_F(GlyphMapTest, LoadSetsGridMapAndNewName) {
    TempDir dir;
    // A 2 x 2 image is smaller than the grids it is loaded with: the map must come from the grid
    // alone, not from the image's size.
    const std::string path = gridfont_support::plainTga(2, 2, 8).writeTo(dir, "tiny.tga");
    for (const Grid &g : kGrids) {
        fillTable(kSentinel);
        // From the second pass on, this is the name the previous load stored, so each load has to
        // bring a new one.
        const uint32_t oldName = font.texture;
        int result;
        {
            gltrace::Scope trace(false);
            result = fontLoadEx(path.c_str(), g.rows, g.cols);
        }
        EXPECT_EQ(result, GRIDFONT_OK);
        ASSERT_EQ(gltrace::names().front(), "glGenTextures") << gltrace::format();
        // One name is requested, and the name handed back is the one kept in font.texture.
        EXPECT_EQ(gltrace::calls()[0].args, std::vector<double>{1});
        EXPECT_EQ(gltrace::calls()[0].results, std::vector<double>{double(font.texture)});
        EXPECT_NE(font.texture, oldName);
        EXPECT_EQ(font.gridRows, g.rows);
        EXPECT_EQ(font.gridCols, g.cols);
        expectMap(g);
    }
    // fontLoad is the 16 x 16 load.
    fillTable(kSentinel);
    EXPECT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
    EXPECT_EQ(font.gridRows, 16);
    EXPECT_EQ(font.gridCols, 16);
    expectMap(kGrids[4]);
}

TEST_F(GlyphMapTest, LoadsLeaveTheStyleAloneAndResetLeavesTheFont) {
    TempDir dir;
    fontSize(30);
    fontShadow();
    fontColor(0.25f, 0.5f, 0.75f);
    const FontState before = font;
    // 8 x 32 differs from fontLoad's 16 x 16, so a reset that put that grid back would show below.
    ASSERT_EQ(fontLoadEx(gridfont_support::plainTga(2, 2, 8).writeTo(dir, "tiny.tga").c_str(), 8, 32),
              GRIDFONT_OK);
    EXPECT_EQ(font.size, 30);
    EXPECT_EQ(font.shadow, 1);
    EXPECT_EQ(std::memcmp(&font.foreColor, &before.foreColor, sizeof(Color4f)), 0);

    GlyphOrigin map[257];
    std::memcpy(map, tPoints, sizeof map);
    const FontState loaded = font;
    fontReset();
    EXPECT_EQ(font.gridRows, 8);
    EXPECT_EQ(font.gridCols, 32);
    EXPECT_EQ(font.cellU, 0.03125f);
    EXPECT_EQ(font.cellV, 0.125f);
    EXPECT_EQ(font.texture, loaded.texture);
    EXPECT_EQ(std::memcmp(map, tPoints, sizeof map), 0);
}

TEST_F(GlyphMapTest, UnacceptedGridChangesNothingCallsNoGLAndOpensNoFile) {
    TempDir dir;
    const std::string path = gridfont_support::plainTga(16, 16, 32).writeTo(dir, "font.tga");
    gridfont_support::OpenWatch watch(path);
    ASSERT_TRUE(watch.ok());

    // Distinctive state to start from: a grid other than 16 x 16 with its matching map, and a
    // made-up texture name and format. The snapshots must come after all of it is set.
    font.gridRows = 8;
    font.gridCols = 32;
    fontMakeMap();
    font.texture = 42;
    tPoints[256] = kSentinel;
    texFormat = 0x1234;
    const FontState fontBefore = font;
    GlyphOrigin mapBefore[257];
    std::memcpy(mapBefore, tPoints, sizeof mapBefore);

    struct Pair {
        int rows, cols;
    };
    // The sign matters as well as the product: -16 x -16 is 256 and is still refused. For the
    // wrapping pairs, 16 * 268435472 is 2^32 + 256, and 2 * (INT_MIN + 128) is -2^32 + 256; both
    // leave 256 in 32 bits.
    const Pair rejected[] = {
        {10, 10}, {16, 15}, {15, 16}, {0, 0}, {256, 0}, {0, 256}, {-16, -16}, {-1, -256}, {-256, -1},
        {512, 0}, {1, 255}, {257, 1}, {2, 129},
        // Products that wrap to 256 in 32 bits: only an exact product counts.
        {16, 268435472}, {268435472, 16}, {2, INT_MIN + 128}, {INT_MIN + 128, 2},
        {65536, 65536}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MIN, -1},
    };
    for (const Pair &p : rejected) {
        int result;
        {
            gltrace::Scope trace(false);
            result = fontLoadEx(path.c_str(), p.rows, p.cols);
        }
        EXPECT_EQ(result, GRIDFONT_BAD_GRID) << p.rows << "x" << p.cols;
        EXPECT_TRUE(gltrace::calls().empty()) << p.rows << "x" << p.cols << "\n" << gltrace::format();
        EXPECT_EQ(std::memcmp(&font, &fontBefore, sizeof font), 0) << p.rows << "x" << p.cols;
        EXPECT_EQ(std::memcmp(tPoints, mapBefore, sizeof mapBefore), 0) << p.rows << "x" << p.cols;
        EXPECT_EQ(texFormat, 0x1234);
        EXPECT_EQ(watch.opens(), 0) << p.rows << "x" << p.cols << " opened the file";
    }

    // The watch does see the loader's open.
    EXPECT_EQ(fontLoadEx(path.c_str(), 16, 16), GRIDFONT_OK);
    EXPECT_GE(watch.opens(), 1);
}

// Writing the fields directly bypasses fontLoadEx's grid test, so fontMakeMap itself has to stop
// at entry 255 whatever the product. Only that bound and the untouched grid fields are checked
// here, not the origins.
TEST_F(GlyphMapTest, HostWrittenGridStaysInsideTheTable) {
    struct Pair {
        int rows, cols;
    };
    // Fewer cells than codes (3 x 3), slightly more (16 x 17 = 272), products beyond int, and
    // 16777217, which is 2^24 + 1, the first whole number a float can't hold.
    const Pair grids[] = {
        {3, 3}, {1, 1}, {17, 17}, {100, 100}, {1, 1000000}, {1000000, 1}, {1000000, 1000000},
        {7, 1}, {1, 7}, {255, 1}, {1, 255}, {257, 1}, {1, 257}, {16, 17}, {17, 16},
        {INT_MAX, 1}, {1, INT_MAX}, {INT_MAX, INT_MAX}, {16777217, 16777217},
    };
    for (const Pair &g : grids) {
        fillTable(kSentinel);
        font.gridRows = g.rows;
        font.gridCols = g.cols;
        fontMakeMap();
        EXPECT_EQ(bits(tPoints[256].u), bits(kSentinel.u)) << g.rows << "x" << g.cols;
        EXPECT_EQ(bits(tPoints[256].v), bits(kSentinel.v)) << g.rows << "x" << g.cols;
        EXPECT_EQ(font.gridRows, g.rows);
        EXPECT_EQ(font.gridCols, g.cols);
    }
}

TEST_F(GlyphMapTest, HostWrittenEmptyGridWritesNothing) {
    struct Pair {
        int rows, cols;
    };
    const Pair grids[] = {{0, 16}, {16, 0}, {0, 0}, {-1, 16}, {16, -5}, {-16, -16}, {INT_MIN, INT_MIN}, {INT_MIN, 1}, {1, INT_MIN}};
    for (const Pair &g : grids) {
        fillTable(kSentinel);
        // Cell sizes no grid here would give, set before the snapshot so that recomputing them
        // shows up even when the table is left alone.
        font.cellU = 0.75f;
        font.cellV = 0.25f;
        font.gridRows = g.rows;
        font.gridCols = g.cols;
        const FontState before = font;
        fontMakeMap();
        EXPECT_EQ(std::memcmp(&font, &before, sizeof font), 0) << g.rows << "x" << g.cols;
        for (int i = 0; i < 257; ++i) {
            if (bits(tPoints[i].u) != bits(kSentinel.u) || bits(tPoints[i].v) != bits(kSentinel.v)) {
                ADD_FAILURE() << g.rows << "x" << g.cols << " wrote entry " << i;
                // One report per grid is enough.
                break;
            }
        }
    }
}

TEST_F(GlyphMapTest, CheckSizeAcceptsThePowersOfTwoFrom2To512) {
    for (int d = 2; d <= 512; d *= 2) EXPECT_EQ(fontCheckSize(d), 1) << d;
    // 1 is a power of two but below the range, and 1024, 2048 and 65536 are above it. 0 and
    // INT_MIN have at most one bit set, so a bare single-bit test could let them through.
    for (int d : {0, 1, 3, 6, 100, 300, 511, 513, 768, 1024, 2048, 65536, -2, -512, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(fontCheckSize(d), 0) << d;
}

}  // namespace
