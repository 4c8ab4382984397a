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

// Bit for bit, as the colors are sent.
bool sameColor(const float *a, const float *b) { return std::memcmp(a, b, 4 * sizeof(float)) == 0; }

void copyColor(float *dst, const Color4f &c) { dst[0] = c.r, dst[1] = c.g, dst[2] = c.b, dst[3] = c.a; }

}  // namespace

void BatchQueue::openString(const Box &box, bool boxValid, const Color4f &c, bool uniform, int originX,
                            int originY, int width, int height, int overhangTop, uint32_t texture, bool field) {
    open_ = Open{quads_, box, boxValid, uniform, {}, INT_MAX, INT_MIN, INT_MAX, INT_MIN, width, height,
                 0, 0, overhangTop, originX, originY, 0.0f, 0.0f, texture, field};
    copyColor(open_.color, c);
}

void BatchQueue::recolor(const Color4f &c) {
    if (!open_.uniform) return;
    float next[4];
    copyColor(next, c);
    if (sameColor(next, open_.color)) return;
    if (quads_ == open_.first) {
        std::memcpy(open_.color, next, sizeof next);  // nothing of the string drawn yet
    } else {
        becomeMixed();
    }
}

void BatchQueue::fillColor(int first, int count, const float *c) {
    for (int v = 4 * first; v < 4 * (first + count); ++v) std::memcpy(color[v], c, 4 * sizeof(float));
}

// The string's quads so far take its color into the array; from here on
// every quad writes its own.
void BatchQueue::becomeMixed() {
    fillColor(open_.first, quads_ - open_.first, open_.color);
    open_.uniform = false;
}

// Cells of a positive size reach from their corner up and right; the
// quads of any other can lie anywhere for all this knows.
bool BatchQueue::inside() const {
    const Open &s = open_;
    if (!s.valid || s.width <= 0 || s.height <= 0) return false;
    const int64_t ox = s.originX, oy = s.originY;
    return ox + s.minX + s.reachLeft >= s.box.x &&
           ox + s.maxX + s.width + s.reachRight <= int64_t{s.box.x} + s.box.width && oy + s.minY >= s.box.y &&
           oy + s.maxY + s.height + s.reachTop <= int64_t{s.box.y} + s.box.height;
}

void BatchQueue::closeString(bool mayShare) {
    Open &s = open_;
    const int count = quads_ - s.first;
    if (count == 0) return;
    const bool shared = mayShare && inside();
    Run *last = runs_ > 0 ? &run_[runs_ - 1] : nullptr;
    if (shared && last != nullptr && last->shared && last->first + last->count == s.first &&
        last->fieldRef == s.fieldRef && last->fieldAlpha == s.fieldAlpha && last->texture == s.texture &&
        last->field == s.field) {
        last->box = unite(last->box, s.box);
        const bool uniform = last->uniform && s.uniform && sameColor(last->color, s.color);
        if (!uniform) {
            if (last->uniform) fillColor(last->first, last->count, last->color);
            if (s.uniform) fillColor(s.first, count, s.color);
        }
        last->uniform = uniform;
        last->count += count;
    } else {
        Run &r = run_[runs_++];
        r = Run{s.first, count, s.box, shared, s.uniform, {}, s.fieldRef, s.fieldAlpha, s.texture, s.field};
        std::memcpy(r.color, s.color, sizeof r.color);
    }
    s.first = quads_;
}

}  // namespace gridfont
