// Distance-field fonts: the block says so (kind 1, the spread, the value on
// the outline); the field is FreeType's, of unhinted outlines, placed where
// the block says and never clipped by its cell; inside a stroke it exceeds
// the edge value, far outside it is 0, and the outline it gives is where
// FreeType's coverage of the same glyph is half.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "face_reference.h"
#include "made_font.h"
#include "temp_dir.h"

namespace {

using gridfont_support::TempDir;
using tooltest::FaceReference;
using tooltest::MadeFont;

constexpr int kEdge = 128;

// Where a row of values crosses `level`, between texel centres, in texels
// from the row's left edge.
std::vector<double> crossings(const std::vector<double> &row, double level) {
    std::vector<double> out;
    for (std::size_t x = 0; x + 1 < row.size(); ++x) {
        const double a = row[x] - level, b = row[x + 1] - level;
        if ((a < 0) != (b < 0)) out.push_back(static_cast<double>(x) + 0.5 + a / (a - b));
    }
    return out;
}

TEST(FontMakerDistanceField, MarksItsBlockAndFollowsTheOutline) {
    for (int spread : {4, 8}) {
        SCOPED_TRACE("spread " + std::to_string(spread));
        TempDir dir;
        const std::string option = spread == 4 ? "--distance-field" : "--distance-field=" + std::to_string(spread);
        const MadeFont f = tooltest::makeFont(dir.file("field.tga"), {option}, tooltest::kSansTtf);
        ASSERT_EQ(f.failure(), "");
        const tooltest::Block &b = f.block;
        EXPECT_EQ(b.imageKind, 1);
        EXPECT_EQ(b.fieldEdge, kEdge);
        EXPECT_EQ(b.fieldSpread, spread * 64);
        const int w = b.cellWidth, h = b.cellHeight;
        FaceReference face(tooltest::kSansTtf, b.em);
        face.setSpread(spread);

        double offBy = 0;
        int matched = 0;
        for (int code = 33; code < 256; ++code) {
            if (b.codes[code].flags == 0 || (code >= 0x7F && code < 0xA0)) continue;
            const char32_t c = static_cast<char32_t>(code);  // ISO-8859-1
            long outside = 0;
            const std::vector<int> field = face.draw(c, -b.codes[code].left, b.baseline, w, h, FT_RENDER_MODE_SDF, outside);
            EXPECT_EQ(outside, 0) << "the field of code " << code << " is clipped";
            const std::vector<int> cover = face.draw(c, -b.codes[code].left, b.baseline, w, h, FT_RENDER_MODE_NORMAL, outside);
            // FreeType's field of a whole outline whose parts overlap (Ç) has
            // holes inside; the maker's must not, and is not compared to it.
            bool referenceRight = true;
            for (std::size_t i = 0; i < field.size(); ++i) referenceRight = referenceRight && (cover[i] < 255 || field[i] > kEdge);
            int worst = 0;
            for (int y = 0; y < h; ++y) {
                std::vector<double> fieldRow, coverRow;
                for (int x = 0; x < w; ++x) {
                    const int got = f.cellTexel(code, x, y), i = y * w + x;
                    worst = std::max(worst, std::abs(got - field[static_cast<std::size_t>(i)]));
                    if (cover[static_cast<std::size_t>(i)] == 255) {
                        EXPECT_GT(got, kEdge) << "inside code " << code << " at " << x << "," << y;
                    }
                    // Far outside: no ink within the spread (and a texel).
                    bool near = false;
                    for (int v = std::max(0, y - spread - 1); v <= std::min(h - 1, y + spread + 1) && !near; ++v)
                        for (int u = std::max(0, x - spread - 1); u <= std::min(w - 1, x + spread + 1) && !near; ++u)
                            near = cover[static_cast<std::size_t>(v * w + u)] > 0;
                    if (!near) {
                        EXPECT_EQ(got, 0) << "far outside code " << code << " at " << x << "," << y;
                    }
                    fieldRow.push_back(got);
                    coverRow.push_back(cover[static_cast<std::size_t>(i)]);
                }
                // Each crossing of the edge value against the nearest 50 %
                // crossing of the coverage on the same row.
                const std::vector<double> edges = crossings(fieldRow, kEdge - 0.5), halves = crossings(coverRow, 127.5);
                for (double e : edges) {
                    double nearest = 1e9;
                    for (double half : halves) nearest = std::min(nearest, std::abs(e - half));
                    if (nearest > 4) continue;  // a stroke too thin for half coverage
                    offBy += nearest;
                    ++matched;
                }
            }
            // The field drawn at the em and the place the block gives.
            if (referenceRight) {
                EXPECT_LE(worst, 2) << "code " << code;
            }
        }
        ASSERT_GT(matched, 1000);
        EXPECT_LE(offBy / matched, 0.5) << matched << " crossings";
    }
}

}  // namespace
