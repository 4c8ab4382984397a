#include "text/batch_queue.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/int_math.h"

namespace gridfont {

Box unite(const Box &a, const Box &b) {
    const int64_t left = std::min(a.x, b.x);
    const int64_t bottom = std::min(a.y, b.y);
    const int64_t right = std::max(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t top = std::max(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    return {static_cast<int>(left), static_cast<int>(bottom), saturate(right - left), saturate(top - bottom)};
}

namespace {

// Bit for bit, as the colors are sent.
bool sameColor(const float *a, const float *b) { return std::memcmp(a, b, 4 * sizeof(float)) == 0; }

void copyColor(float *dst, const Color4f &c) { dst[0] = c.r, dst[1] = c.g, dst[2] = c.b, dst[3] = c.a; }

}  // namespace

int BatchQueue::laneOf(uint32_t texture, bool field) const {
    for (int i = 0; i < lanes_; ++i)
        if (lane_[i].texture == texture && lane_[i].field == field) return i;
    return -1;
}

bool BatchQueue::roomForString(uint32_t texture, bool field) const {
    if (runs_ >= kQueueRuns) return false;
    const int l = laneOf(texture, field);
    if (l >= 0 && lane_[l].next <= lane_[l].end - kQuadsPerGlyph) return true;
    return chunks_ < kQueueChunks && (l >= 0 || lanes_ < kQueueLanes);
}

void BatchQueue::openString(const Box &box, bool boxValid, const Color4f &c, bool uniform, int originX,
                            int originY, int width, int height, int overhangTop, uint32_t texture, bool field) {
    int l = laneOf(texture, field);
    if (l < 0) {
        l = lanes_++;
        lane_[l] = Lane{texture, field, chunks_ * kChunkQuads, (chunks_ + 1) * kChunkQuads, -1};
        ++chunks_;
    }
    openLane_ = l;
    cursor_ = lane_[l].next;
    end_ = lane_[l].end;
    open_ = Open{cursor_, box, boxValid, uniform, {}, INT_MAX, INT_MIN, INT_MAX, INT_MIN, width, height,
                 0, 0, overhangTop, originX, originY, 0.0f, 0.0f, texture, field};
    copyColor(open_.color, c);
    if (!roomForGlyph()) moreRoom();
}

bool BatchQueue::moreRoom() {
    if (chunks_ >= kQueueChunks || runs_ >= kQueueRuns - 1) return false;
    // The next chunk right after this one: the lane just grows.
    if (chunks_ * kChunkQuads != end_) {
        closeString(false);
        cursor_ = open_.first = chunks_ * kChunkQuads;
    }
    end_ = (chunks_ + 1) * kChunkQuads;
    ++chunks_;
    lane_[openLane_].next = cursor_;
    lane_[openLane_].end = end_;
    return true;
}

void BatchQueue::clear() {
    runs_ = 0;
    lanes_ = 0;
    chunks_ = 0;
    if (openLane_ < 0) return;
    lane_[0] = Lane{open_.texture, open_.field, 0, kChunkQuads, -1};
    lanes_ = chunks_ = 1;
    openLane_ = 0;
    cursor_ = open_.first = 0;
    end_ = kChunkQuads;
}

void BatchQueue::reset() {
    openLane_ = -1;
    clear();
    cursor_ = end_ = 0;
}

void BatchQueue::recolor(const Color4f &c) {
    if (!open_.uniform) return;
    float next[4];
    copyColor(next, c);
    if (sameColor(next, open_.color)) return;
    if (cursor_ == open_.first) {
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
    fillColor(open_.first, cursor_ - open_.first, open_.color);
    open_.uniform = false;
}

// Cells of a positive size reach from their corner up and right; the
// quads of any other can lie anywhere for all this knows.
// The part of the box the string's quads so far can reach.
Box BatchQueue::area() const {
    const Open &s = open_;
    if (s.width <= 0 || s.height <= 0 || s.minX > s.maxX) return s.box;
    const int64_t ox = s.originX, oy = s.originY;
    const int64_t left = std::max<int64_t>(ox + s.minX + s.reachLeft, s.box.x);
    const int64_t bottom = std::max<int64_t>(oy + s.minY, s.box.y);
    const int64_t right = std::min<int64_t>(ox + s.maxX + s.width + s.reachRight, int64_t{s.box.x} + s.box.width);
    const int64_t top = std::min<int64_t>(oy + s.maxY + s.height + s.reachTop, int64_t{s.box.y} + s.box.height);
    if (right <= left || top <= bottom) return {s.box.x, s.box.y, 0, 0};
    return {static_cast<int>(left), static_cast<int>(bottom), saturate(right - left), saturate(top - bottom)};
}

bool BatchQueue::inside() const {
    const Open &s = open_;
    if (!s.valid || s.width <= 0 || s.height <= 0) return false;
    const int64_t ox = s.originX, oy = s.originY;
    return ox + s.minX + s.reachLeft >= s.box.x &&
           ox + s.maxX + s.width + s.reachRight <= int64_t{s.box.x} + s.box.width && oy + s.minY >= s.box.y &&
           oy + s.maxY + s.height + s.reachTop <= int64_t{s.box.y} + s.box.height;
}

// Whether the open string may join its lane's last run, `last` (run
// `lastIndex`): right after it in the lane, both may be drawn under any box
// holding them, and no run has been queued since. (A run joined past runs
// of other fonts would stand for the box around both, which covers those
// runs: the drawing order could then no longer group the fonts.)
bool BatchQueue::mayJoin(const Run &last, int lastIndex) const {
    const Open &s = open_;
    return last.shared && last.first + last.count == s.first && last.fieldRef == s.fieldRef &&
           last.fieldAlpha == s.fieldAlpha && lastIndex == runs_ - 1;
}

void BatchQueue::closeString(bool mayShare) {
    Open &s = open_;
    const int count = cursor_ - s.first;
    if (count == 0) return;
    Lane &lane = lane_[openLane_];
    const bool shared = mayShare && inside();
    Run *last = lane.lastRun >= 0 ? &run_[lane.lastRun] : nullptr;
    if (shared && last != nullptr && mayJoin(*last, lane.lastRun)) {
        last->box = unite(last->box, s.box);
        last->area = unite(last->area, area());
        const bool uniform = last->uniform && s.uniform && sameColor(last->color, s.color);
        if (!uniform) {
            if (last->uniform) fillColor(last->first, last->count, last->color);
            if (s.uniform) fillColor(s.first, count, s.color);
        }
        last->uniform = uniform;
        last->count += count;
    } else {
        lane.lastRun = runs_;
        Run &r = run_[runs_++];
        r = Run{s.first, count, s.box, area(), shared, s.uniform, {}, s.fieldRef, s.fieldAlpha, s.texture, s.field};
        std::memcpy(r.color, s.color, sizeof r.color);
    }
    s.first = cursor_;
    lane.next = cursor_;
}

}  // namespace gridfont
