#include "text/batch_order.h"

#include <cstdint>

namespace gridfont {
namespace {

// Fonts a queue may mix and still be grouped; beyond, it is drawn in order.
constexpr int kMaxGroups = 16;
// The viewport's rows in bands, so that a run is compared only with the
// runs that share a band with it; past this many comparisons in all, the
// queue is drawn in order.
constexpr int kRowBands = 32;
constexpr int kMaxComparisons = 16384;

bool meet(const Box &a, const Box &b) {
    return int64_t{a.x} < int64_t{b.x} + b.width && int64_t{b.x} < int64_t{a.x} + a.width &&
           int64_t{a.y} < int64_t{b.y} + b.height && int64_t{b.y} < int64_t{a.y} + a.height;
}

bool sameFont(const Run &a, const Run &b) { return a.texture == b.texture && a.field == b.field; }

int inOrder(const BatchQueue &q, uint8_t *order) {
    int changes = 0;
    for (int i = 0; i < q.runs(); ++i) {
        order[i] = static_cast<uint8_t>(i);
        changes += i > 0 && !sameFont(q.run(i), q.run(i - 1));
    }
    return changes;
}

}  // namespace

int orderRuns(const BatchQueue &q, uint8_t *order) {
    static_assert(kQueueRuns <= 256, "run numbers are bytes");
    const int n = q.runs();
    // Each run's font group, in the order the groups first appear.
    uint8_t group[kQueueRuns];
    int groups = 0;
    int first[kMaxGroups];
    for (int i = 0; i < n; ++i) {
        int g = 0;
        while (g < groups && !sameFont(q.run(first[g]), q.run(i))) ++g;
        if (g == groups) {
            if (groups == kMaxGroups) return inOrder(q, order);
            first[groups++] = i;
        }
        group[i] = static_cast<uint8_t>(g);
    }
    if (groups <= 1) return inOrder(q, order);

    // The bands the runs cover, between the lowest and the highest box.
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (int i = 0; i < n; ++i) {
        const Box &b = q.run(i).box;
        if (b.y < low) low = b.y;
        if (int64_t{b.y} + b.height > high) high = int64_t{b.y} + b.height;
    }
    const int64_t span = high - low > 0 ? high - low : 1;
    auto bandOf = [&](int64_t y) {
        const int64_t b = (y - low) * kRowBands / span;
        return static_cast<int>(b < 0 ? 0 : b >= kRowBands ? kRowBands - 1 : b);
    };
    // The runs so far in each band.
    uint8_t inBand[kRowBands][kQueueRuns];
    int count[kRowBands] = {};
    // A run's layer: above every earlier run it meets, one layer higher
    // where that run is of another font. Runs of one layer and one font
    // can be drawn together; a layer's fonts never meet each other.
    uint16_t layer[kQueueRuns];
    int layers = 1, comparisons = 0;
    uint16_t seen[kQueueRuns] = {};  // per earlier run, the run (+ 1) last compared with it: no pair twice
    for (int j = 0; j < n; ++j) {
        const Box &box = q.run(j).box;
        const int b0 = bandOf(box.y), b1 = bandOf(int64_t{box.y} + (box.height > 0 ? box.height - 1 : 0));
        int level = 0;
        for (int band = b0; band <= b1; ++band) {
            for (int k = 0; k < count[band]; ++k) {
                const int i = inBand[band][k];
                if (seen[i] == j + 1) continue;
                seen[i] = static_cast<uint16_t>(j + 1);
                if (++comparisons > kMaxComparisons) return inOrder(q, order);
                if (!meet(q.run(i).box, box)) continue;
                const int above = layer[i] + (group[i] != group[j] ? 1 : 0);
                if (above > level) level = above;
            }
        }
        layer[j] = static_cast<uint16_t>(level);
        if (level + 1 > layers) layers = level + 1;
        for (int band = b0; band <= b1; ++band) inBand[band][count[band]++] = static_cast<uint8_t>(j);
    }
    // Layer by layer, font by font, each in the queue's order: a counting
    // sort on (layer, font).
    constexpr int kKeys = kQueueRuns * kMaxGroups;
    uint16_t start[kKeys + 1];
    const int keys = layers * groups;
    for (int k = 0; k <= keys; ++k) start[k] = 0;
    for (int i = 0; i < n; ++i) ++start[layer[i] * groups + group[i] + 1];
    for (int k = 0; k < keys; ++k) start[k + 1] = static_cast<uint16_t>(start[k + 1] + start[k]);
    for (int i = 0; i < n; ++i) order[start[layer[i] * groups + group[i]]++] = static_cast<uint8_t>(i);
    int changes = 0;
    for (int m = 1; m < n; ++m) changes += group[order[m]] != group[order[m - 1]];
    return changes;
}

}  // namespace gridfont
