// The batch's drawing order when strings change fonts: runs of one font
// drawn together wherever no run of another font lies between them on the
// screen, and every pair of runs whose boxes meet kept in the order of the
// strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "text/batch_order.h"
#include "text/batch_queue.h"

namespace {

using gridfont::BatchQueue;
using gridfont::Box;

constexpr Color4f kWhite = {1, 1, 1, 1};

struct String {
    Box box;
    unsigned texture;
    bool field = false;
};

// One quad a string, the string under its box in its font; strings never
// share a run (their quads leave the box).
std::unique_ptr<BatchQueue> queued(const std::vector<String> &strings) {
    auto q = std::make_unique<BatchQueue>();
    for (const String &s : strings) {
        q->openString(s.box, true, kWhite, true, 0, 0, 10, 10, 0, s.texture, s.field);
        const gridfont::Quad quad{s.box.x, s.box.y, s.box.x + 10, s.box.y + 10, 0, 0, 1, 1};
        q->quad(quad, 0, {&kWhite, &kWhite});
        q->closeString(false);
    }
    return q;
}

std::vector<int> order(const BatchQueue &q, int *changes = nullptr) {
    uint8_t o[gridfont::kQueueRuns];
    const int c = gridfont::orderRuns(q, o);
    if (changes) *changes = c;
    return std::vector<int>(o, o + q.runs());
}

bool meet(const Box &a, const Box &b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(BatchOrder, GroupsFontsWhereTheScreenAllows) {
    const Box a{0, 0, 50, 10}, b{100, 0, 50, 10}, c{0, 20, 50, 10}, over{20, 0, 50, 10};
    struct Case {
        const char *name;
        std::vector<String> strings;
        std::vector<int> expected;
        int changes;
    };
    const Case cases[] = {
        {"one font: as queued", {{a, 1}, {b, 1}, {c, 1}}, {0, 1, 2}, 0},
        {"two fonts apart: one change", {{a, 1}, {b, 2}, {c, 1}, {over, 2}}, {0, 2, 1, 3}, 1},
        {"a string over one of another font: after it", {{a, 1}, {over, 2}, {c, 1}}, {0, 2, 1}, 1},
        {"and one over that: after both", {{a, 1}, {over, 2}, {a, 1}}, {0, 1, 2}, 2},
        {"a distance field is a font of its own", {{a, 1}, {b, 1, true}, {c, 1}}, {0, 2, 1}, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        int changes = -1;
        EXPECT_EQ(order(*queued(k.strings), &changes), k.expected);
        EXPECT_EQ(changes, k.changes);
    }
}

// Random screens of strings in three fonts: the order is a permutation of
// the runs that draws every two runs whose boxes meet as they were queued.
TEST(BatchOrder, RunsThatMeetKeepTheirOrder) {
    std::mt19937 rng(1221);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<String> strings;
        const int n = std::uniform_int_distribution<int>(1, 256)(rng);
        const int spread = std::uniform_int_distribution<int>(50, 2000)(rng);
        for (int i = 0; i < n; ++i) {
            std::uniform_int_distribution<int> at(-50, spread), size(0, 120);
            strings.push_back({{at(rng), at(rng), size(rng), size(rng) / 4}, static_cast<unsigned>(rng() % 3)});
        }
        const auto q = queued(strings);
        const std::vector<int> o = order(*q);
        std::vector<int> position(o.size(), -1);
        for (size_t k = 0; k < o.size(); ++k) position.at(static_cast<size_t>(o[k])) = static_cast<int>(k);
        ASSERT_EQ(std::count(position.begin(), position.end(), -1), 0) << "not a permutation, trial " << trial;
        for (int j = 0; j < q->runs(); ++j) {
            for (int i = 0; i < j; ++i) {
                if (meet(q->run(i).box, q->run(j).box)) {
                    ASSERT_LT(position[i], position[j]) << "runs " << i << " and " << j << ", trial " << trial;
                }
            }
        }
    }
}

}  // namespace
