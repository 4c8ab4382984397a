#include "text/batch_queue.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/int_math.h"

namespace gridfont {
namespace {

Box unite(const Box &a, const Box &b) {
    const int64_t left = std::min(a.x, b.x);
    const int64_t bottom = std::min(a.y, b.y);
    const int64_t right = std::max(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t top = std::max(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    return {static_cast<int>(left), static_cast<int>(bottom), saturate(right - left), saturate(top - bottom)};
}

// Bit for bit, as the colours are sent.
bool sameColour(const float *a, const float *b) { return std::memcmp(a, b, 4 * sizeof(float)) == 0; }

void copyColour(float *dst, const Color4f &c) { dst[0] = c.r, dst[1] = c.g, dst[2] = c.b, dst[3] = c.a; }

}  // namespace

void BatchQueue::openString(const Box &box, bool boxValid, bool cut, const Color4f &c, bool uniform, int originX,
                            int originY) {
    open_ = Open{quads_, box, boxValid, cut, uniform, {}, INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN, originX, originY};
    copyColour(open_.colour, c);
}

void BatchQueue::recolour(const Color4f &c) {
    if (!open_.uniform) return;
    float next[4];
    copyColour(next, c);
    if (sameColour(next, open_.colour)) return;
    if (quads_ == open_.first) {
        std::memcpy(open_.colour, next, sizeof next);  // nothing of the string drawn yet
    } else {
        becomeMixed();
    }
}

void BatchQueue::fillColour(int first, int count, const float *c) {
    for (int v = 4 * first; v < 4 * (first + count); ++v) std::memcpy(colour[v], c, 4 * sizeof(float));
}

// The string's quads so far take its colour into the array; from here on
// every quad writes its own.
void BatchQueue::becomeMixed() {
    fillColour(open_.first, quads_ - open_.first, open_.colour);
    open_.uniform = false;
}

bool BatchQueue::inside() const {
    const Open &s = open_;
    const int64_t ox = s.originX, oy = s.originY;
    return s.valid && ox + s.minX >= s.box.x && ox + s.maxX <= int64_t{s.box.x} + s.box.width &&
           oy + s.minY >= s.box.y && oy + s.maxY <= int64_t{s.box.y} + s.box.height;
}

void BatchQueue::closeString(bool mayShare) {
    Open &s = open_;
    const int count = quads_ - s.first;
    if (count == 0) return;
    const bool shared = mayShare && inside();
    Run *last = runs_ > 0 ? &run_[runs_ - 1] : nullptr;
    if (shared && last != nullptr && last->shared && last->first + last->count == s.first) {
        last->box = unite(last->box, s.box);
        const bool uniform = last->uniform && s.uniform && sameColour(last->colour, s.colour);
        if (!uniform) {
            if (last->uniform) fillColour(last->first, last->count, last->colour);
            if (s.uniform) fillColour(s.first, count, s.colour);
        }
        last->uniform = uniform;
        last->count += count;
    } else {
        Run &r = run_[runs_++];
        r = Run{s.first, count, s.box, shared, s.uniform, {}};
        std::memcpy(r.colour, s.colour, sizeof r.colour);
    }
    s.first = quads_;
}

}  // namespace gridfont
