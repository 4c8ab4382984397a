// The batch's queue: the quads of many strings in fixed arrays, with exactly
// the vertices, texture coordinates and colours immediate mode would send
// (or, for coverage fonts, the part of each quad that can change a pixel),
// grouped into runs that one draw each can take. Plain CPU work: the GL
// back end only draws the runs.
#ifndef GRIDFONT_BATCH_QUEUE_H
#define GRIDFONT_BATCH_QUEUE_H

#include <cstdint>

#include "gridfont.h"
#include "text/quads.h"
#include "text/spacing.h"
#include "text/text_box.h"

namespace gridfont {

constexpr int kQueueQuads = 2048;
constexpr int kQueueVertices = 4 * kQueueQuads;
// Runs are made per scissor box: one per string at most, fewer where
// strings share one.
constexpr int kQueueRuns = 256;
// The most quads one glyph makes: shadow, glyph, bold copy.
constexpr int kQuadsPerGlyph = 3;

// Quads [first, first + count) drawn with one draw under `box`.
struct Run {
    int first;
    int count;
    Box box;
    bool shared;   // every quad lies inside its string's box: any box holding them all will do
    bool uniform;  // one colour on every corner: `colour`, and the colour array is not filled
    float colour[4];
};

class BatchQueue {
public:
    float position[kQueueVertices][2];
    float texCoord[kQueueVertices][2];
    float colour[kQueueVertices][4];

    int quads() const { return quads_; }
    int runs() const { return runs_; }
    const Run &run(int i) const { return run_[i]; }
    // Room for a glyph's quads, and for the run of a new string.
    bool roomForGlyph() const { return quads_ <= kQueueQuads - kQuadsPerGlyph; }
    bool roomForString() const { return runs_ < kQueueRuns; }
    // After the runs are drawn.
    void clear() {
        quads_ = 0;
        runs_ = 0;
        open_.first = 0;
    }

    // A string starts: its scissor box (and whether GL takes it), whether
    // its quads may be cut to their coverage, and its colour while it has
    // one. The box is in window pixels, the quads in pixels of the viewport
    // at (originX, originY).
    void openString(const Box &box, bool boxValid, bool cut, const Color4f &colour, bool uniform, int originX,
                    int originY);
    // The string's colour becomes `colour` (markup): quads queued so far
    // keep theirs.
    void recolour(const Color4f &colour);
    // One quad of the string; `colours` are used when the string is not of
    // one colour, and `upright` says whether both edges have one colour
    // (only then is the quad cut vertically too).
    inline void quad(const Quad &q, const GlyphTemplate &t, int slant, const EdgeColours &colours, bool upright);
    // The extent of a glyph's quads: the base quad widened by the slant and
    // by `right` and `top` pixels of shadow and bold.
    inline void extend(const Quad &q, int slant, int right, int top);
    // The string's quads so far become a run; with `mayShare`, shared with
    // the run before when both may be drawn under one box.
    void closeString(bool mayShare = true);
    // Whether the string is still of one colour; from becomeMixed on every
    // quad writes its own colours.
    bool uniform() const { return open_.uniform; }
    void becomeMixed();

private:
    struct Open {
        int first;
        Box box;
        bool valid;
        bool cut;
        bool uniform;
        float colour[4];
        int64_t minX, maxX, minY, maxY;
        int originX, originY;
    };

    void fillColour(int first, int count, const float *c);
    bool inside() const;

    int quads_ = 0;
    int runs_ = 0;
    Run run_[kQueueRuns];
    Open open_{};
};

inline void BatchQueue::extend(const Quad &q, int slant, int right, int top) {
    Open &s = open_;
    const int64_t lo = (q.x0 < q.x1 ? q.x0 : q.x1) + int64_t{slant < 0 ? slant : 0};
    const int64_t hi = (q.x0 < q.x1 ? q.x1 : q.x0) + int64_t{slant > 0 ? slant : 0} + right;
    if (lo < s.minX) s.minX = lo;
    if (hi > s.maxX) s.maxX = hi;
    const int64_t bottom = q.y0 < q.y1 ? q.y0 : q.y1;
    const int64_t topY = (q.y0 < q.y1 ? q.y1 : q.y0) + int64_t{top};
    if (bottom < s.minY) s.minY = bottom;
    if (topY > s.maxY) s.maxY = topY;
}

inline void BatchQueue::quad(const Quad &q, const GlyphTemplate &t, int slant, const EdgeColours &colours,
                             bool upright) {
    const int v = 4 * quads_++;
    float(*p)[2] = position + v;
    float(*uv)[2] = texCoord + v;
    if (!open_.cut || !t.cut) {
        // Exactly what immediate mode sends.
        const float x0 = static_cast<float>(q.x0), x1 = static_cast<float>(q.x1);
        const float y0 = static_cast<float>(q.y0), y1 = static_cast<float>(q.y1);
        p[0][0] = x0, p[0][1] = y0, p[1][0] = x1, p[1][1] = y0;
        p[2][0] = static_cast<float>(wrapAdd(q.x1, slant)), p[2][1] = y1;
        p[3][0] = static_cast<float>(wrapAdd(q.x0, slant)), p[3][1] = y1;
        uv[0][0] = q.u0, uv[0][1] = q.v0, uv[1][0] = q.u1, uv[1][1] = q.v0;
        uv[2][0] = q.u1, uv[2][1] = q.v1, uv[3][0] = q.u0, uv[3][1] = q.v1;
    } else {
        // Cut to the cell's coverage: the pixels cut away would sample only
        // fully transparent texels. The cut keeps the quad's mapping, so a
        // pixel kept shows what it showed, but for the rounding of the
        // interpolation. Upwards only where both edges have one colour, so
        // that no colour needs interpolating.
        const float x0 = static_cast<float>(q.x0), y0 = static_cast<float>(q.y0);
        const float xl = x0 + t.cutX0, xr = x0 + t.cutX1, ul = q.u0 + t.cutU0, ur = q.u0 + t.cutU1;
        float yb, yt, vb, vt, sb = 0.0f, st = 0.0f;
        if (upright) {
            yb = y0 + t.cutY0, yt = y0 + t.cutY1, vb = q.v0 + t.cutV0, vt = q.v0 + t.cutV1;
            if (slant != 0) sb = t.cutBottom * static_cast<float>(slant), st = t.cutTop * static_cast<float>(slant);
        } else {
            yb = y0, yt = static_cast<float>(q.y1), vb = q.v0, vt = q.v1;
            st = static_cast<float>(slant);
        }
        p[0][0] = xl + sb, p[0][1] = yb, p[1][0] = xr + sb, p[1][1] = yb;
        p[2][0] = xr + st, p[2][1] = yt, p[3][0] = xl + st, p[3][1] = yt;
        uv[0][0] = ul, uv[0][1] = vb, uv[1][0] = ur, uv[1][1] = vb;
        uv[2][0] = ur, uv[2][1] = vt, uv[3][0] = ul, uv[3][1] = vt;
    }
    if (!open_.uniform) {
        const Color4f &lo = *colours.lower, &up = *colours.upper;
        for (int k = 0; k < 2; ++k) {
            float *c = colour[v + k];
            c[0] = lo.r, c[1] = lo.g, c[2] = lo.b, c[3] = lo.a;
        }
        for (int k = 2; k < 4; ++k) {
            float *c = colour[v + k];
            c[0] = up.r, c[1] = up.g, c[2] = up.b, c[3] = up.a;
        }
    }
}

}  // namespace gridfont

#endif
