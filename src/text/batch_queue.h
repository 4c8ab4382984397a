// The batch's queue: the quads of many strings in fixed arrays, with exactly
// the vertices, texture coordinates and colours immediate mode would send
// (or, for coverage fonts, the part of each quad that can change a pixel),
// grouped into runs that one draw each can take. Plain CPU work: the GL
// back end only draws the runs.
#ifndef GRIDFONT_BATCH_QUEUE_H
#define GRIDFONT_BATCH_QUEUE_H

#include <cstdint>
#include <cstring>

#include "gridfont.h"
#include "text/quads.h"
#include "text/spacing.h"
#include "text/text_box.h"

namespace gridfont {

// Four floats added as one where the target has vectors (the compiler
// lowers them to four additions where it has none).
using Float4 = float __attribute__((vector_size(16)));

constexpr int kQueueQuads = 2048;
constexpr int kQueueVertices = 4 * kQueueQuads;
// The quads of each font go into chunks of their own (lanes), so that the
// strings of one font lie together even when strings of another come
// between them; a queue of one font fills its chunks in order, as one run
// of memory.
constexpr int kChunkQuads = 128;
constexpr int kQueueChunks = kQueueQuads / kChunkQuads;
constexpr int kQueueLanes = 8;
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
    Box area;      // where its quads can change pixels: the box, or less where the quads say so
    bool shared;   // every quad lies inside its string's box: any box holding them all will do
    bool uniform;  // one colour on every corner: `color`, and the colour array is not filled
    float color[4];
    // A distance field's alpha test reference and alpha for the run's
    // quads; 0 for coverage fonts.
    float fieldRef;
    float fieldAlpha;
    uint32_t texture;  // the font's
    bool field;        // a distance field
};

// The smallest box holding both.
Box unite(const Box &a, const Box &b);

class BatchQueue {
public:
    float position[kQueueVertices][2];
    float texCoord[kQueueVertices][2];
    float color[kQueueVertices][4];

    int runs() const { return runs_; }
    const Run &run(int i) const { return run_[i]; }
    // Room for a glyph's quads in the string's chunk; room for a new
    // string of a font (its run, and a chunk unless its lane has room).
    bool roomForGlyph() const { return cursor_ <= end_ - kQuadsPerGlyph; }
    bool roomForString(uint32_t texture, bool field) const;
    // The open string goes on in a new chunk (its quads so far become a
    // run unless the chunk follows on); false when every chunk is taken.
    bool moreRoom();
    // A run about to be drawn together with runs of other colours: its
    // colour into the array.
    void fillRunColor(const Run &r) { fillColor(r.first, r.count, r.color); }
    // After the runs are drawn: everything goes, but the open string's
    // font keeps a lane, with the first chunk.
    void clear();
    // Before and after a batch: nothing open.
    void reset();

    // A string starts: its scissor box (and whether GL takes it), its
    // colour while it has one, and its font's texture and kind. The box is in window pixels, the quads in pixels of the viewport
    // at (originX, originY). Its glyphs' cells are at most `width` x
    // `height` pixels, and its quads reach `overhangTop` above them (the
    // shadow).
    void openString(const Box &box, bool boxValid, const Color4f &color, bool uniform, int originX,
                    int originY, int width, int height, int overhangTop, uint32_t texture = 0,
                    bool field = false);
    // The string's colour becomes `color` (markup): quads queued so far
    // keep theirs.
    void recolor(const Color4f &color);
    // Whether the string is still of one colour; from becomeMixed on every
    // quad writes its own colors.
    bool uniform() const { return open_.uniform; }
    void becomeMixed();
    // A glyph's cell at (x0, y); the style's reach beyond the cell (slant,
    // shadow, bold) is noted apart.
    void noteGlyph(int x0, int y) {
        Open &s = open_;
        if (x0 < s.minX) s.minX = x0;
        if (x0 > s.maxX) s.maxX = x0;
        if (y < s.minY) s.minY = y;
        if (y > s.maxY) s.maxY = y;
    }
    void noteReach(int left, int right) {
        if (left < open_.reachLeft) open_.reachLeft = left;
        if (right > open_.reachRight) open_.reachRight = right;
    }
    // One quad of the string, exactly as immediate mode sends it; `colors`
    // are used when the string is not of one colour.
    __attribute__((always_inline)) inline void quad(const Quad &q, int slant, const EdgeColors &colors);
    // One quad cut to `e`, its lower-left corner at `c`; `slantAt` says what
    // of the slant its lower and upper edge take. The cut keeps the quad's mapping, so a pixel
    // kept shows what it showed, but for the rounding of the interpolation.
    __attribute__((always_inline)) inline void cutQuad(const Corner &c, const CutEdges &e, int slant,
                                                       const float *slantAt, const EdgeColors &colors);
    // The string's quads so far become a run; with `mayShare`, shared with
    // the run before when both may be drawn under one box.
    void closeString(bool mayShare = true);
    // A distance field: the quads that follow take this reference and
    // alpha; what the string queued before under others becomes a run.
    // Closing takes a run: a caller makes sure there is room for one more
    // after it.
    bool sameField(float ref, float alpha) const { return ref == open_.fieldRef && alpha == open_.fieldAlpha; }
    void restate(float ref, float alpha) {
        closeString();
        open_.fieldRef = ref;
        open_.fieldAlpha = alpha;
    }

private:
    struct Open {
        int first;
        Box box;
        bool valid;
        bool uniform;
        float color[4];
        int minX, maxX, minY, maxY;  // the lower-left corners of its glyphs' cells
        int width, height;
        int reachLeft, reachRight, reachTop;
        int originX, originY;
        float fieldRef, fieldAlpha;
        uint32_t texture;
        bool field;
    };

    struct Lane {
        uint32_t texture;
        bool field;
        int next, end;  // where its quads go on, and its chunk's end
        int lastRun;    // its last run, or -1
    };

    void fillColor(int first, int count, const float *c);
    inline void writeColors(int v, const EdgeColors &colors);
    bool inside() const;
    Box area() const;
    int laneOf(uint32_t texture, bool field) const;
    bool mayJoin(const Run &last, int lastIndex) const;

    int runs_ = 0;
    Run run_[kQueueRuns];
    Open open_{};
    Lane lane_[kQueueLanes];
    int lanes_ = 0;
    int chunks_ = 0;   // taken
    int openLane_ = -1;
    int cursor_ = 0;   // the open string's next quad, and its chunk's end
    int end_ = 0;
};

inline void BatchQueue::quad(const Quad &q, int slant, const EdgeColors &colors) {
    const int v = 4 * cursor_++;
    float(*p)[2] = position + v;
    float(*uv)[2] = texCoord + v;
    const float x0 = static_cast<float>(q.x0), x1 = static_cast<float>(q.x1);
    const float y0 = static_cast<float>(q.y0), y1 = static_cast<float>(q.y1);
    p[0][0] = x0, p[0][1] = y0, p[1][0] = x1, p[1][1] = y0;
    p[2][0] = static_cast<float>(wrapAdd(q.x1, slant)), p[2][1] = y1;
    p[3][0] = static_cast<float>(wrapAdd(q.x0, slant)), p[3][1] = y1;
    uv[0][0] = q.u0, uv[0][1] = q.v0, uv[1][0] = q.u1, uv[1][1] = q.v0;
    uv[2][0] = q.u1, uv[2][1] = q.v1, uv[3][0] = q.u0, uv[3][1] = q.v1;
    if (!open_.uniform) writeColors(v, colors);
}

inline void BatchQueue::cutQuad(const Corner &c, const CutEdges &e, int slant, const float *slantAt,
                                const EdgeColors &colors) {
    const int v = 4 * cursor_++;
    float *p = position[v], *uv = texCoord[v];
    // Four corners' x and y, then their s and t, four floats at a time.
    const float x0 = static_cast<float>(c.x0), y0 = static_cast<float>(c.y0);
    Float4 xy0, xy1, uv0, uv1;
    std::memcpy(&xy0, e.xy, sizeof xy0);
    std::memcpy(&xy1, e.xy + 4, sizeof xy1);
    std::memcpy(&uv0, e.uv, sizeof uv0);
    std::memcpy(&uv1, e.uv + 4, sizeof uv1);
    const Float4 corner = {x0, y0, x0, y0}, origin = {c.u0, c.v0, c.u0, c.v0};
    xy0 += corner, xy1 += corner, uv0 += origin, uv1 += origin;
    std::memcpy(p, &xy0, sizeof xy0);
    std::memcpy(p + 4, &xy1, sizeof xy1);
    std::memcpy(uv, &uv0, sizeof uv0);
    std::memcpy(uv + 4, &uv1, sizeof uv1);
    if (slant != 0) {
        const float sb = slantAt[0] * static_cast<float>(slant), st = slantAt[1] * static_cast<float>(slant);
        p[0] += sb, p[2] += sb, p[4] += st, p[6] += st;
    }
    if (!open_.uniform) writeColors(v, colors);
}

inline void BatchQueue::writeColors(int v, const EdgeColors &colors) {
    const Color4f &lo = *colors.lower, &up = *colors.upper;
    for (int k = 0; k < 2; ++k) {
        float *c = color[v + k];
        c[0] = lo.r, c[1] = lo.g, c[2] = lo.b, c[3] = lo.a;
    }
    for (int k = 2; k < 4; ++k) {
        float *c = color[v + k];
        c[0] = up.r, c[1] = up.g, c[2] = up.b, c[3] = up.a;
    }
}

}  // namespace gridfont

#endif
