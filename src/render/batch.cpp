// The batch scope. The first string sets the text pass up once; every
// string's quads go into one fixed queue, with exactly the vertices,
// texture coordinates and colours immediate mode would send, and are drawn
// with GL 1.1 vertex arrays in as few draws as the scissor boxes allow.
#include "render/batch.h"

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "gl_api.h"
#include "gridfont.h"
#include "load/glyph_ink.h"
#include "render/glyph.h"
#include "render/scissor.h"
#include "render/text_pass.h"
#include "render/walk.h"

namespace gridfont {
namespace {

constexpr int kQuads = 2048;
constexpr int kVertices = 4 * kQuads;

// The arrays the draws read; the pointers are set once per batch. GL takes
// glVertex2i's integers as floats, so float positions draw the same; they
// also let a quad cut down to its glyph's coverage keep fractional edges.
struct Queue {
    GLfloat position[kVertices][2];
    GLfloat texCoord[kVertices][2];
    GLfloat colour[kVertices][4];
    int quads;
};

// Quads [first, first + count) drawn with one glDrawArrays under `box`.
struct Run {
    int first;
    int count;
    Box box;
    bool shared;   // every quad lies inside its string's box: any box holding them all will do
    bool uniform;  // one colour on every corner
    GLfloat colour[4];
};

struct Version {
    int major, minor;
    bool atLeast(int ma, int mi) const { return major > ma || (major == ma && minor >= mi); }
};

struct Batch {
    bool open;
    bool started;        // the text pass is set up
    bool arrays;         // drawing with vertex arrays; otherwise in immediate mode
    bool skipClear;      // quads of clear cells may be left out, and quads cut to their cell's coverage
    bool colourArray;    // GL_COLOR_ARRAY enabled now
    GLint viewport[4];
    GLuint texture;      // bound now
    bool knowCurrent;    // `current` is the box GL has now
    Box current;
    Box effective;       // the box the same calls unbatched would have left in force
    bool anyQuad;        // a quad was drawn or left out: the last one's colour and corner follow
    GLfloat lastColour[4];
    GLfloat lastTexCoord[2];
    int runs;
};

Queue g_queue;
Run g_runs[kQuads];
Batch g_batch;

// A string as it is queued: where its quads begin, its box, whether they
// all lie inside it (their extremes, in viewport pixels, so far), and
// whether they all have one colour. The colours of a string of one colour
// are written into the array only if a draw needs them.
struct Pending {
    int first;
    Box box;
    bool valid;  // the box is one GL takes
    bool uniform;
    GLfloat colour[4];
    int64_t minX, maxX, minY, maxY;
    // What holds for every quad of the string.
    const FontInk *ink;
    bool skip;  // clear cells' quads may be left out
    bool cut;   // quads may be cut to their cell's coverage
};

Version glVersion() {
    const auto *s = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    Version v{1, 1};
    if (s == nullptr) return v;
    int major = 0, minor = 0;
    for (; *s >= '0' && *s <= '9'; ++s) major = major < 100 ? major * 10 + (*s - '0') : major;
    if (*s == '.') {
        for (++s; *s >= '0' && *s <= '9'; ++s) minor = minor < 100 ? minor * 10 + (*s - '0') : minor;
    }
    if (major > 0) v = {major, minor};
    return v;
}

// Entry points beyond GL 1.1, taken from the host process like the others,
// and only where the context's version has them.
template <class F>
F hostEntryPoint(const char *name) {
    void *p = dlsym(RTLD_DEFAULT, name);
    F f;
    static_assert(sizeof f == sizeof p, "function and object pointers differ");
    std::memcpy(&f, &p, sizeof f);
    return f;
}
using GetVertexAttribiv = void (*)(GLuint, GLenum, GLint *);
using ClientActiveTexture = void (*)(GLenum);

GLint getInt(GLenum pname) {
    GLint v = 0;
    glGetIntegerv(pname, &v);
    return v;
}

// A buffer object bound for arrays, a vertex array object other than the
// default, or an enabled generic attribute array would change what our
// pointers mean: then the batch draws in immediate mode.
bool arraysAreOurs(const Version &v, ClientActiveTexture clientActive) {
    if (v.atLeast(1, 5) && getInt(GL_ARRAY_BUFFER_BINDING) != 0) return false;
    if (v.atLeast(3, 0) && getInt(GL_VERTEX_ARRAY_BINDING) != 0) return false;
    if (v.atLeast(1, 3) && clientActive == nullptr) return false;
    if (v.atLeast(2, 0)) {
        const auto getAttrib = hostEntryPoint<GetVertexAttribiv>("glGetVertexAttribiv");
        if (getAttrib == nullptr) return false;
        const GLint attribs = getInt(GL_MAX_VERTEX_ATTRIBS);
        for (GLint i = 0; i < attribs; ++i) {
            GLint enabled = 0;
            getAttrib(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            if (enabled) return false;
        }
    }
    return true;
}

// A fully transparent texel changes no pixel only under the text state's
// blending, the GL_MODULATE environment and no program; stencil updates and
// logic ops would still see the fragment.
bool clearQuadsChangeNothing(const Version &v) {
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    if (env != GL_MODULATE) return false;
    if (glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_COLOR_LOGIC_OP)) return false;
    return !v.atLeast(2, 0) || getInt(GL_CURRENT_PROGRAM) == 0;
}

// Our arrays in, every other array of the host out, for the batch's draws;
// glPopClientAttrib puts the host's back.
void setUpArrays(const Version &v, ClientActiveTexture clientActive) {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    if (v.atLeast(1, 3)) {
        const GLint units = getInt(GL_MAX_TEXTURE_UNITS);
        for (GLint unit = 1; unit < units; ++unit) {
            clientActive(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        clientActive(GL_TEXTURE0);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    if (v.atLeast(1, 4)) {
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
        glDisableClientState(GL_FOG_COORD_ARRAY);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, g_queue.position);
    glTexCoordPointer(2, GL_FLOAT, 0, g_queue.texCoord);
    glColorPointer(4, GL_FLOAT, 0, g_queue.colour);
}

void startPass() {
    Batch &b = g_batch;
    glGetIntegerv(GL_VIEWPORT, b.viewport);
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    b.effective = b.current = {box[0], box[1], box[2], box[3]};
    b.knowCurrent = true;
    const Version v = glVersion();
    const auto clientActive =
        v.atLeast(1, 3) ? hostEntryPoint<ClientActiveTexture>("glClientActiveTexture") : nullptr;
    b.arrays = arraysAreOurs(v, clientActive);
    b.skipClear = clearQuadsChangeNothing(v);
    beginTextPass(b.viewport);
    b.texture = font.texture;
    if (b.arrays) setUpArrays(v, clientActive);
    b.colourArray = false;
    b.started = true;
}

void setBox(const Box &box) {
    Batch &b = g_batch;
    if (b.knowCurrent && b.current == box) return;
    setScissor(box);
    b.current = box;
    b.knowCurrent = true;
}

bool validBox(const Box &box) { return box.width >= 0 && box.height >= 0; }

Box unite(const Box &a, const Box &b) {
    const int64_t left = a.x < b.x ? a.x : b.x;
    const int64_t bottom = a.y < b.y ? a.y : b.y;
    const int64_t right = std::max(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t top = std::max(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    return {static_cast<int>(left), static_cast<int>(bottom), saturate(right - left), saturate(top - bottom)};
}

// Bit for bit, as the colours are sent.
inline bool sameColour(const GLfloat *a, const GLfloat *b) {
    uint64_t x[2], y[2];
    std::memcpy(x, a, sizeof x);
    std::memcpy(y, b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

void drawRuns() {
    Batch &b = g_batch;
    for (int i = 0; i < b.runs; ++i) {
        const Run &r = g_runs[i];
        setBox(r.box);
        if (r.uniform) {
            if (b.colourArray) glDisableClientState(GL_COLOR_ARRAY);
            b.colourArray = false;
            glColor4fv(r.colour);
        } else if (!b.colourArray) {
            glEnableClientState(GL_COLOR_ARRAY);
            b.colourArray = true;
        }
        glDrawArrays(GL_QUADS, 4 * r.first, 4 * r.count);
    }
    b.runs = 0;
    g_queue.quads = 0;
}

void fillColour(int first, int count, const GLfloat *colour) {
    for (int v = 4 * first; v < 4 * (first + count); ++v) std::memcpy(g_queue.colour[v], colour, 4 * sizeof(GLfloat));
}

bool inside(const Pending &s) {
    const Batch &b = g_batch;
    const int64_t ox = b.viewport[0], oy = b.viewport[1];
    return s.valid && ox + s.minX >= s.box.x && ox + s.maxX <= int64_t{s.box.x} + s.box.width &&
           oy + s.minY >= s.box.y && oy + s.maxY <= int64_t{s.box.y} + s.box.height;
}

// The string's quads queued so far become a run: shared with the run before
// when both may be drawn under one box. A run of more than one colour has
// the colours of all its quads in the array.
void closeString(Pending &s, bool mayShare = true) {
    const int count = g_queue.quads - s.first;
    if (count == 0) return;
    Batch &b = g_batch;
    const bool shared = mayShare && inside(s);
    Run *last = b.runs > 0 ? &g_runs[b.runs - 1] : nullptr;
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
        Run &r = g_runs[b.runs++];
        r = Run{s.first, count, s.box, shared, s.uniform, {}};
        std::memcpy(r.colour, s.colour, sizeof r.colour);
    }
    s.first = g_queue.quads;
}

void queueQuad(Pending &s, unsigned char code, const QuadGeometry &q, int shadowPass) {
    Batch &b = g_batch;
    const EdgeColors colors = edgeColors(shadowPass);
    const int italics = font.italics;
    std::memcpy(b.lastColour, &colors.upper->r, sizeof b.lastColour);
    b.lastTexCoord[0] = q.u0;
    b.lastTexCoord[1] = q.v1;
    b.anyQuad = true;
    if (s.skip && s.ink->clear[code]) return;

    if (g_queue.quads == kQuads) {
        // Full: what the string has so far goes with the rest, under its own
        // box; the rest of it starts the next queue.
        closeString(s, false);
        drawRuns();
        s.first = 0;
    }

    // The quad's extremes, uncut.
    const int64_t left = int64_t{std::min(q.x0, q.x1)} + std::min(italics, 0);
    const int64_t right = int64_t{std::max(q.x0, q.x1)} + std::max(italics, 0);
    s.minX = std::min(s.minX, left);
    s.maxX = std::max(s.maxX, right);
    s.minY = std::min(s.minY, int64_t{std::min(q.y0, q.y1)});
    s.maxY = std::max(s.maxY, int64_t{std::max(q.y0, q.y1)});

    // Cut to the cell's coverage: the pixels cut away would have sampled
    // only fully transparent texels. The cut keeps the quad's mapping, so a
    // pixel kept shows what it showed, but for the rounding of the
    // interpolation. Upwards only where both edges have one colour, so that
    // no colour needs interpolating.
    const bool oneColour = sameColour(&colors.lower->r, &colors.upper->r);
    FontInk::Cut c{0.0f, 1.0f, 0.0f, 1.0f};
    if (s.cut) {
        c = s.ink->cut[code];
        if (!oneColour) c.bottom = 0.0f, c.top = 1.0f;
    }
    const int v = 4 * g_queue.quads++;
    const bool whole = c.left == 0.0f && c.right == 1.0f && c.bottom == 0.0f && c.top == 1.0f;
    if (whole) {
        // Exactly what immediate mode sends.
        const GLint x[4] = {q.x0, q.x1, wrapAdd(q.x1, italics), wrapAdd(q.x0, italics)};
        const GLint y[4] = {q.y0, q.y0, q.y1, q.y1};
        const GLfloat u[4] = {q.u0, q.u1, q.u1, q.u0};
        const GLfloat t[4] = {q.v0, q.v0, q.v1, q.v1};
        for (int k = 0; k < 4; ++k) {
            g_queue.position[v + k][0] = static_cast<GLfloat>(x[k]);
            g_queue.position[v + k][1] = static_cast<GLfloat>(y[k]);
            g_queue.texCoord[v + k][0] = u[k];
            g_queue.texCoord[v + k][1] = t[k];
        }
    } else {
        const float x0 = static_cast<float>(q.x0), w = static_cast<float>(q.x1) - x0;
        const float y0 = static_cast<float>(q.y0), h = static_cast<float>(q.y1) - y0;
        const float slant = static_cast<float>(italics), du = q.u1 - q.u0, dv = q.v1 - q.v0;
        const float xl = x0 + c.left * w, xr = x0 + c.right * w;
        const float sb = c.bottom * slant, st = c.top * slant;
        const float yb = y0 + c.bottom * h, yt = y0 + c.top * h;
        const float ul = q.u0 + c.left * du, ur = q.u0 + c.right * du;
        const float vb = q.v0 + c.bottom * dv, vt = q.v0 + c.top * dv;
        GLfloat(*p)[2] = g_queue.position + v;
        GLfloat(*t)[2] = g_queue.texCoord + v;
        p[0][0] = xl + sb, p[0][1] = yb, p[1][0] = xr + sb, p[1][1] = yb;
        p[2][0] = xr + st, p[2][1] = yt, p[3][0] = xl + st, p[3][1] = yt;
        t[0][0] = ul, t[0][1] = vb, t[1][0] = ur, t[1][1] = vb;
        t[2][0] = ur, t[2][1] = vt, t[3][0] = ul, t[3][1] = vt;
    }

    if (v == 4 * s.first) std::memcpy(s.colour, &colors.lower->r, sizeof s.colour);
    if (s.uniform && (!sameColour(s.colour, &colors.lower->r) || !oneColour)) {
        s.uniform = false;
        fillColour(s.first, g_queue.quads - 1 - s.first, s.colour);
    }
    if (!s.uniform) {
        for (int k = 0; k < 4; ++k)
            std::memcpy(g_queue.colour[v + k], k < 2 ? &colors.lower->r : &colors.upper->r, 4 * sizeof(GLfloat));
    }
}

}  // namespace

bool batchOpen() { return g_batch.open; }

void batchString(const char *text, int x, int y) {
    Batch &b = g_batch;
    if (!b.started) startPass();
    if (font.texture != b.texture) {
        drawRuns();
        glBindTexture(GL_TEXTURE_2D, font.texture);
        b.texture = font.texture;
    }
    const Box box = textBox(text, x, y, b.viewport[0], b.viewport[1]);
    const WalkStart start{x, y, true, b.viewport[2]};

    if (!validBox(box)) {
        // GL refuses the box and keeps the one in force; the string is drawn
        // under that, and the refusal is raised as it would be.
        drawRuns();
        setBox(b.effective);
        setScissor(box);
    } else if (!b.arrays) {
        setBox(box);
    }
    if (validBox(box)) b.effective = box;

    if (!b.arrays) {
        walkCells(text, start, [](const Cell &cell) __attribute__((always_inline)) {
            glyphPasses(geometryOf(cell), emitQuad);
        });
        return;
    }
    const FontInk &ink = currentInk();
    const bool skip = b.skipClear && !ink.opaqueBackground && ink.cellWidth > 0;
    Pending s{g_queue.quads, b.effective, validBox(box), true, {}, INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN,
              &ink, skip, skip};
    walkCells(text, start, [&s](const Cell &cell) __attribute__((always_inline)) {
        glyphPasses(geometryOf(cell), [&](const QuadGeometry &q, int shadowPass) { queueQuad(s, cell.code, q, shadowPass); });
    });
    closeString(s);
}

void flushBatch() {
    Batch &b = g_batch;
    if (!b.open || !b.started) return;
    drawRuns();
    // What comes next may set a box of its own.
    b.knowCurrent = false;
}

}  // namespace gridfont

void fontBeginBatch(void) {
    gridfont::Batch &b = gridfont::g_batch;
    if (b.open) return;
    b = gridfont::Batch{};
    b.open = true;
}

void fontEndBatch(void) {
    gridfont::Batch &b = gridfont::g_batch;
    if (!b.open) return;
    if (b.started) {
        gridfont::drawRuns();
        if (b.arrays) {
            gridfont::setBox(b.effective);
            // The arrays leave the current colour and texture coordinates
            // undefined: the last glyph's, as immediate mode leaves them.
            if (b.anyQuad) {
                glColor4fv(b.lastColour);
                glTexCoord2f(b.lastTexCoord[0], b.lastTexCoord[1]);
            }
            glPopClientAttrib();
        }
        gridfont::endTextPass();
    }
    b = gridfont::Batch{};
}
