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

// A string as it is queued.
struct Pending {
    int first;
    Box box;
    bool inside;
    bool uniform;
    GLfloat colour[4];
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
bool arraysAreOurs(const Version &v) {
    if (v.atLeast(1, 5) && getInt(GL_ARRAY_BUFFER_BINDING) != 0) return false;
    if (v.atLeast(3, 0) && getInt(GL_VERTEX_ARRAY_BINDING) != 0) return false;
    if (v.atLeast(1, 3) && hostEntryPoint<ClientActiveTexture>("glClientActiveTexture") == nullptr) return false;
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
void setUpArrays(const Version &v) {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    if (v.atLeast(1, 3)) {
        const auto clientActive = hostEntryPoint<ClientActiveTexture>("glClientActiveTexture");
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
    b.arrays = arraysAreOurs(v);
    b.skipClear = clearQuadsChangeNothing(v);
    beginTextPass(b.viewport);
    b.texture = font.texture;
    if (b.arrays) setUpArrays(v);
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

bool sameColour(const GLfloat *a, const GLfloat *b) { return std::memcmp(a, b, 4 * sizeof(GLfloat)) == 0; }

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

// The string's quads queued so far become a run: shared with the run before
// when both may be drawn under one box.
void closeString(Pending &s) {
    const int count = g_queue.quads - s.first;
    if (count == 0) return;
    Batch &b = g_batch;
    Run *last = b.runs > 0 ? &g_runs[b.runs - 1] : nullptr;
    if (s.inside && last != nullptr && last->shared && last->first + last->count == s.first) {
        last->box = unite(last->box, s.box);
        last->uniform = last->uniform && s.uniform && sameColour(last->colour, s.colour);
        last->count += count;
    } else {
        Run &r = g_runs[b.runs++];
        r = Run{s.first, count, s.box, s.inside, s.uniform, {}};
        std::memcpy(r.colour, s.colour, sizeof r.colour);
    }
    s.first = g_queue.quads;
}

// A quad of a whole cell cut, left and right, to the columns where its cell
// has coverage and the ring of one texel that linear filtering reaches: the
// pixels cut away would have sampled only fully transparent texels. The cut
// keeps the quad's mapping, so a pixel kept shows what it showed, but for
// the rounding of the interpolation.
void cutToCoverage(int v, const QuadGeometry &q, const GlyphInk &cover, int cellWidth) {
    if (cover.empty()) return;
    const int first = cover.left - 1 > 0 ? cover.left - 1 : 0;
    const int last = cover.right + 2 < cellWidth ? cover.right + 2 : cellWidth;
    if (first == 0 && last == cellWidth) return;
    const double a = static_cast<double>(first) / cellWidth, z = static_cast<double>(last) / cellWidth;
    const double x0 = q.x0, w = static_cast<double>(q.x1) - q.x0;
    const double du = static_cast<double>(q.u1) - q.u0;
    for (int k = 0; k < 4; ++k) {
        const bool right = k == 1 || k == 2;
        const double shift = static_cast<double>(g_queue.position[v + k][0]) - (right ? q.x1 : q.x0);  // the slant
        g_queue.position[v + k][0] = static_cast<GLfloat>(x0 + (right ? z : a) * w + shift);
        g_queue.texCoord[v + k][0] = static_cast<GLfloat>(q.u0 + (right ? z : a) * du);
    }
}

void queueQuad(Pending &s, unsigned char code, const QuadGeometry &q, int shadowPass) {
    Batch &b = g_batch;
    const EdgeColors colors = edgeColors(shadowPass);
    const int italics = font.italics;
    std::memcpy(b.lastColour, &colors.upper->r, sizeof b.lastColour);
    b.lastTexCoord[0] = q.u0;
    b.lastTexCoord[1] = q.v1;
    b.anyQuad = true;
    const FontInk &ink = currentInk();
    if (b.skipClear && ink.clear[code]) return;

    if (g_queue.quads == kQuads) {
        // Full: what the string has so far goes with the rest, under its own box.
        const bool inside = s.inside;
        s.inside = false;
        closeString(s);
        drawRuns();
        s.first = 0;
        s.inside = inside;
    }
    const int v = 4 * g_queue.quads++;
    const GLint x[4] = {q.x0, q.x1, wrapAdd(q.x1, italics), wrapAdd(q.x0, italics)};
    const GLint y[4] = {q.y0, q.y0, q.y1, q.y1};
    const GLfloat u[4] = {q.u0, q.u1, q.u1, q.u0};
    const GLfloat t[4] = {q.v0, q.v0, q.v1, q.v1};
    for (int k = 0; k < 4; ++k) {
        g_queue.position[v + k][0] = static_cast<GLfloat>(x[k]);
        g_queue.position[v + k][1] = static_cast<GLfloat>(y[k]);
        g_queue.texCoord[v + k][0] = u[k];
        g_queue.texCoord[v + k][1] = t[k];
        std::memcpy(g_queue.colour[v + k], k < 2 ? &colors.lower->r : &colors.upper->r, 4 * sizeof(GLfloat));
    }
    if (b.skipClear && !ink.opaqueBackground && ink.cellWidth > 0) cutToCoverage(v, q, ink.cover[code], ink.cellWidth);

    if (v == 4 * s.first) std::memcpy(s.colour, &colors.lower->r, sizeof s.colour);
    s.uniform = s.uniform && sameColour(s.colour, &colors.lower->r) && sameColour(s.colour, &colors.upper->r);
    if (s.inside) {
        // In window pixels, as the box is.
        const int64_t ox = b.viewport[0], oy = b.viewport[1];
        int64_t minX = x[0], maxX = x[0];
        for (int k = 1; k < 4; ++k) {
            minX = x[k] < minX ? x[k] : minX;
            maxX = x[k] > maxX ? x[k] : maxX;
        }
        const int64_t minY = y[0] < y[2] ? y[0] : y[2], maxY = y[0] < y[2] ? y[2] : y[0];
        s.inside = ox + minX >= s.box.x && ox + maxX <= int64_t{s.box.x} + s.box.width && oy + minY >= s.box.y &&
                   oy + maxY <= int64_t{s.box.y} + s.box.height;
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
        walkCells(text, start, [](const Cell &cell) { glyphPasses(geometryOf(cell), emitQuad); });
        return;
    }
    Pending s{g_queue.quads, b.effective, validBox(box), true, {}};
    walkCells(text, start, [&s](const Cell &cell) {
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
