// The batch's queue without GL: which strings share a run (one draw under
// one scissor box), when a run needs the colour array, and what a cut quad
// holds.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "text/batch_queue.h"

namespace {

using gridfont::BatchQueue;
using gridfont::Box;
using gridfont::EdgeColors;

constexpr Color4f kWhite = {1, 1, 1, 1}, kRed = {1, 0, 0, 1};
const EdgeColors kWhiteQuad = {&kWhite, &kWhite};

// One string of `glyphs` 10-px cells from (x, y), under `box`.
void queueString(BatchQueue &q, const Box &box, int x, int y, int glyphs, const Color4f &color = kWhite) {
    q.openString(box, true, color, true, 0, 0, 10, 10, 0);
    for (int i = 0; i < glyphs; ++i) {
        const gridfont::Quad quad{x + 10 * i, y, x + 10 * i + 10, y + 10, 0.0f, 0.0f, 0.0625f, 0.0625f};
        q.noteGlyph(quad.x0, quad.y0);
        q.quad(quad, 0, {&color, &color});
    }
    q.closeString();
}

struct RunShape {
    int first, count;
    Box box;
    bool shared;
    bool operator==(const RunShape &o) const {
        return first == o.first && count == o.count && box == o.box && shared == o.shared;
    }
};

std::vector<RunShape> runs(const BatchQueue &q) {
    std::vector<RunShape> out;
    for (int i = 0; i < q.runs(); ++i) out.push_back({q.run(i).first, q.run(i).count, q.run(i).box, q.run(i).shared});
    return out;
}

void PrintTo(const RunShape &r, std::ostream *os) {
    *os << "[" << r.first << "+" << r.count << " box " << r.box.x << "," << r.box.y << " " << r.box.width << "x"
        << r.box.height << (r.shared ? " shared]" : " alone]");
}

TEST(BatchQueue, StringsInsideTheirBoxesShareOneRunOfOneColour) {
    auto q = std::make_unique<BatchQueue>();
    queueString(*q, {0, 0, 100, 20}, 0, 0, 3);
    queueString(*q, {0, 40, 100, 20}, 0, 40, 2);
    EXPECT_EQ(runs(*q), (std::vector<RunShape>{{0, 5, {0, 0, 100, 60}, true}}));
    // A string its box clips gets a run and a box of its own, and ends the
    // sharing: the next string cannot join a box that clips.
    queueString(*q, {0, 80, 15, 20}, 0, 80, 2);
    queueString(*q, {200, 0, 100, 20}, 200, 0, 1);
    EXPECT_EQ(runs(*q), (std::vector<RunShape>{{0, 5, {0, 0, 100, 60}, true},
                                              {5, 2, {0, 80, 15, 20}, false},
                                              {7, 1, {200, 0, 100, 20}, true}}));
    for (int i = 0; i < q->runs(); ++i) EXPECT_TRUE(q->run(i).uniform) << "run " << i;
}

TEST(BatchQueue, ColoursGoIntoTheArrayOnlyWhereARunMixesThem) {
    auto q = std::make_unique<BatchQueue>();
    queueString(*q, {0, 0, 100, 20}, 0, 0, 2, kWhite);
    queueString(*q, {0, 40, 100, 20}, 0, 40, 1, kRed);
    ASSERT_EQ(q->runs(), 1);
    EXPECT_FALSE(q->run(0).uniform);
    // Every vertex has its string's colour.
    for (int v = 0; v < 12; ++v) EXPECT_EQ(q->color[v][1], v < 8 ? 1.0f : 0.0f) << "vertex " << v;

    // A colour set before the string's first quad is the string's colour.
    auto r = std::make_unique<BatchQueue>();
    r->openString({0, 0, 100, 20}, true, kWhite, true, 0, 0, 10, 10, 0);
    r->recolor(kRed);
    r->noteGlyph(0, 0);
    r->quad({0, 0, 10, 10, 0, 0, 1, 1}, 0, {&kRed, &kRed});
    r->closeString();
    ASSERT_EQ(r->runs(), 1);
    EXPECT_TRUE(r->run(0).uniform);
    EXPECT_EQ(r->run(0).color[1], 0.0f);
}

TEST(BatchQueue, ACutQuadKeepsItsMapping) {
    auto q = std::make_unique<BatchQueue>();
    q->openString({0, 0, 100, 100}, true, kWhite, true, 0, 0, 16, 16, 0);
    // The middle half of a 16-px cell across, the whole of it up.
    const gridfont::CutEdges e{{4, 0, 12, 0, 12, 16, 4, 16}, {0.25f, 0, 0.75f, 0, 0.75f, 1, 0.25f, 1}};
    const float slantAt[2] = {0.0f, 1.0f};
    q->cutQuad({10, 20, 1.0f, 2.0f}, e, 8, slantAt, kWhiteQuad);
    const float *p = q->position[0], *uv = q->texCoord[0];
    EXPECT_EQ(std::vector<float>(p, p + 8), (std::vector<float>{14, 20, 22, 20, 30, 36, 22, 36}));
    EXPECT_EQ(std::vector<float>(uv, uv + 8), (std::vector<float>{1.25f, 2, 1.75f, 2, 1.75f, 3, 1.25f, 3}));
}

}  // namespace
