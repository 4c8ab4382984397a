// The library's float results equal x86_64's on every ABI. The 32-bit
// library computes in x87 registers; this test is built with SSE arithmetic
// (as on x86_64) and computes the reference values here: colour components
// from markup, glyph maps, and the texture coordinates of drawn quads, all
// compared bit for bit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "trace_quads.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"

static_assert(__FLT_EVAL_METHOD__ == 0, "the reference values need float arithmetic in float registers");

namespace {

using FloatIdentityTest = gridfont_support::LibraryTest;
using gridfont_support::bitsOf;

// n / 255 as x86_64 computes it: n rounded to float, times the float nearest 1/255.
float component(int n) {
    constexpr float kScale = 1.0f / 255.0f;
    return static_cast<float>(n) * kScale;
}

TEST_F(FloatIdentityTest, ColourTokensMatchFloatArithmetic) {
    std::vector<int> numbers;
    for (int n = 0; n <= 255; ++n) numbers.push_back(n);
    // Beyond 2^24 the conversion to float rounds, so the product differs
    // when n is not rounded first.
    for (int n : {-1, -2, -128, -255, -256, -1000, -16777217, -123456789, 256, 257, 1000, 4095, 65535,
                  65536, 16777216, 16777217, 16777219, 33554433, 99999999, 123456789, 1000000007,
                  2147483520, 2147483583, 2147483584, INT_MAX, INT_MIN, INT_MIN + 1})
        numbers.push_back(n);

    for (int n : numbers) {
        const std::uint32_t want = bitsOf(component(n));
        char token[64];
        std::snprintf(token, sizeof token, "c(%d %d %d)", n, n, n);
        ASSERT_GT(fontSetColorFromToken(token), 0) << token;
        EXPECT_EQ(bitsOf(font.foreColor), (gridfont_support::ColorBits{want, want, want, bitsOf(1.0f)})) << token;
        std::snprintf(token, sizeof token, "a(0 0 0 %d)", n);
        ASSERT_GT(fontSetColorFromToken(token), 0) << token;
        EXPECT_EQ(bitsOf(font.foreColor.a), want) << token;
    }
}

// x86_64's glyph map: the cell sizes are 1/n in double rounded to float, the
// accumulators floats rounded at every step.
struct Map {
    float cellU = 0, cellV = 0;
    std::vector<GlyphOrigin> cells;
};

Map referenceMap(int rows, int cols) {
    Map m;
    m.cellU = static_cast<float>(1.0 / cols);
    m.cellV = static_cast<float>(1.0 / rows);
    const double uLimit = 1.0 - static_cast<double>(m.cellU);
    for (float v = 1.0f - m.cellV; v >= 0.0f && m.cells.size() < 256; v = v - m.cellV)
        for (float u = 0.0f; static_cast<double>(u) <= uLimit && m.cells.size() < 256; u = u + m.cellU)
            m.cells.push_back({u, v});
    return m;
}

TEST_F(FloatIdentityTest, GlyphMapsAndTexCoordsMatchFloatArithmetic) {
    struct Grid {
        int rows, cols;
    };
    // Every accepted grid (exact values), then grids a host may write, whose
    // steps are inexact and add up rounding.
    const Grid grids[] = {
        {1, 256}, {2, 128}, {4, 64}, {8, 32}, {16, 16}, {32, 8}, {64, 4}, {128, 2}, {256, 1},
        {3, 3},   {10, 10}, {7, 37}, {17, 15}, {100, 3}, {1, 1000}, {1000, 1},
    };
    const GlyphOrigin kUnwritten = {0.3f, 0.7f};
    for (const Grid &g : grids) {
        const Map want = referenceMap(g.rows, g.cols);
        for (GlyphOrigin &p : tPoints) p = kUnwritten;
        font.gridRows = g.rows;
        font.gridCols = g.cols;
        fontMakeMap();
        EXPECT_EQ(bitsOf(font.cellU), bitsOf(want.cellU)) << g.rows << "x" << g.cols;
        EXPECT_EQ(bitsOf(font.cellV), bitsOf(want.cellV)) << g.rows << "x" << g.cols;
        int wrong = 0;
        for (std::size_t c = 0; c < 257 && wrong < 3; ++c) {
            const GlyphOrigin p = c < want.cells.size() ? want.cells[c] : kUnwritten;
            if (bitsOf(tPoints[c].u) != bitsOf(p.u) || bitsOf(tPoints[c].v) != bitsOf(p.v)) {
                ++wrong;
                ADD_FAILURE() << g.rows << "x" << g.cols << " code " << c << ": (" << tPoints[c].u << ", "
                              << tPoints[c].v << "), want (" << p.u << ", " << p.v << ")";
            }
        }

        // The quads: lower-left corner from the map, the others one cell on.
        {
            gltrace::Scope trace(false);
            for (int c = 0; c < 256; ++c) fontDrawChar(c, 0, 0, 12, 0);
        }
        const std::vector<gltrace::Call> coords = gltrace::callsOf("glTexCoord2f");
        ASSERT_EQ(coords.size(), 4u * 256u);
        wrong = 0;
        for (int c = 0; c < 256 && wrong < 3; ++c) {
            const float u0 = tPoints[c].u, v0 = tPoints[c].v;
            const float u1 = u0 + font.cellU, v1 = v0 + font.cellV;
            const float corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            for (int k = 0; k < 4; ++k) {
                const gltrace::Call &call = coords[static_cast<std::size_t>(4 * c + k)];
                if (bitsOf(static_cast<float>(call.args[0])) != bitsOf(corners[k][0]) ||
                    bitsOf(static_cast<float>(call.args[1])) != bitsOf(corners[k][1])) {
                    ++wrong;
                    ADD_FAILURE() << g.rows << "x" << g.cols << " code " << c << " corner " << k << ": "
                                  << call.line() << ", want (" << corners[k][0] << ", " << corners[k][1] << ")";
                }
            }
        }
    }
}

}  // namespace
