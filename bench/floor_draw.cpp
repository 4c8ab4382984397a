// Built once into the benchmark executable and once into a shared object;
// GRIDFONT_FLOOR_SHARED says which.
#include "floor_draw.h"

#include <GL/gl.h>

#include <cmath>

#include "gridfont.h"

namespace {

// Draws text in immediate mode, one quad per glyph layer, in three layouts: a plain line, a styled
// line of four runs, and a wrapped region. Each layout function calls begin, sets its own scissor
// box, walks the bytes through quad and finishes with end; Saved carries the caller's GL state
// between the two. Callers reach the functions through one constant table, returned by the build's
// entry point.
struct Saved {
    GLint polygon[2];
    GLboolean texture, depth, lighting, scissor, blend;
    GLint matrixMode, blendSrc, blendDst;
};

// Save and set the text state, push a pixel projection and bind the font:
// what any careful immediate-mode text drawer does around its quads.
inline void begin(Saved &s, GLint *vp) {
    glGetIntegerv(GL_VIEWPORT, vp);
    glGetIntegerv(GL_POLYGON_MODE, s.polygon);
    if (s.polygon[0] != GL_FILL) glPolygonMode(GL_FRONT, GL_FILL);
    if (s.polygon[1] != GL_FILL) glPolygonMode(GL_BACK, GL_FILL);
    // The assignments inside the conditions record the old state and skip switches that would
    // change nothing; end reverses just the ones made here.
    if (!(s.texture = glIsEnabled(GL_TEXTURE_2D))) glEnable(GL_TEXTURE_2D);
    if ((s.depth = glIsEnabled(GL_DEPTH_TEST))) glDisable(GL_DEPTH_TEST);
    if ((s.lighting = glIsEnabled(GL_LIGHTING))) glDisable(GL_LIGHTING);
    if (!(s.scissor = glIsEnabled(GL_SCISSOR_TEST))) glEnable(GL_SCISSOR_TEST);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    s.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    if (!s.blend) glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel, so a 1280 x 720 viewport spans 0 to 1280 and 0 to 720, y up, and
    // integer pens need no scaling.
    glOrtho(0.0, vp[2], 0.0, vp[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, font.texture);
}

inline void end(const Saved &s) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (s.polygon[0] != GL_FILL) glPolygonMode(GL_FRONT, static_cast<GLenum>(s.polygon[0]));
    if (s.polygon[1] != GL_FILL) glPolygonMode(GL_BACK, static_cast<GLenum>(s.polygon[1]));
    if (s.lighting) glEnable(GL_LIGHTING);
    if (!s.blend) glDisable(GL_BLEND);
    // The factors are independent of the enable bit, so they go back even when blending was off.
    glBlendFunc(static_cast<GLenum>(s.blendSrc), static_cast<GLenum>(s.blendDst));
    if (s.depth) glEnable(GL_DEPTH_TEST);
    if (!s.texture) glDisable(GL_TEXTURE_2D);
    if (!s.scissor) glDisable(GL_SCISSOR_TEST);
    // Last, because the pops above had to select their own matrix stacks.
    glMatrixMode(static_cast<GLenum>(s.matrixMode));
}

// The library's box for one line: the cells plus room for the italic slant
// and bold shadow on the right and the shadow row on top.
inline void lineScissor(int x, int y, int length, int size) { glScissor(x, y, length * size + 10, size + 1); }

// Only the top corners move by italics: at x 100, size 16 and italics 8 the bottom edge spans 100
// to 116 and the top 108 to 124.
inline void quad(unsigned char c, int x, int y, int size, float cu, float cv, const Color4f &lower,
                 const Color4f &upper, int italics) {
    const GlyphOrigin g = tPoints[c];
    glColor4fv(&lower.r);
    glBegin(GL_QUADS);
    glTexCoord2f(g.u, g.v);
    glVertex2i(x, y);
    glTexCoord2f(g.u + cu, g.v);
    glVertex2i(x + size, y);
    glColor4fv(&upper.r);
    glTexCoord2f(g.u + cu, g.v + cv);
    glVertex2i(x + size + italics, y + size);
    glTexCoord2f(g.u, g.v + cv);
    glVertex2i(x + italics, y + size);
    glEnd();
}

// Where plain char is signed, a byte such as 0xE9 would give tPoints a negative index.
const unsigned char *bytes(const std::string &s) { return reinterpret_cast<const unsigned char *>(s.data()); }

void plain(const std::string &text, const floordraw::Layout &l) {
    Saved s;
    GLint vp[4];
    begin(s, vp);
    const int n = static_cast<int>(text.size());
    lineScissor(l.penX, l.penY, n, l.size);
    const float cu = font.cellU, cv = font.cellV;
    const Color4f fore = white;
    const unsigned char *p = bytes(text);
    int x = l.penX;
    for (int i = 0; i < n; ++i, x += l.size) quad(p[i], x, l.penY, l.size, cu, cv, fore, fore, 0);
    end(s);
}

// Shadow, glyph and bold copy per glyph; the runs between the markup tokens
// are known in advance, so the floor parses nothing.
void markup(const std::string &glyphs, int textBytes, const floordraw::Layout &l) {
    const float scale = static_cast<float>(std::pow(255.0, -1.0));
    const Color4f red{255.0f * scale, 0.0f * scale, 0.0f * scale, 1.0f};
    // The division rounds down and the last run takes the remainder: 10 glyphs give q = 2 and runs
    // of 2, 2, 2 and 4.
    const int q = static_cast<int>(glyphs.size()) / 4;
    struct Run {
        int begin, end;
        const Color4f *fore;
        int italics;
    };
    const Run runs[4] = {{0, q, &white, 0}, {q, 2 * q, &red, 0}, {2 * q, 3 * q, &red, 8},
                         {3 * q, static_cast<int>(glyphs.size()), &red, 0}};
    Saved s;
    GLint vp[4];
    begin(s, vp);
    lineScissor(l.penX, l.penY, textBytes, l.size);
    const float cu = font.cellU, cv = font.cellV;
    const Color4f shadow = gray;
    const unsigned char *p = bytes(glyphs);
    const int size = l.size, y = l.penY;
    int x = l.penX;
    for (const Run &r : runs) {
        const Color4f fore = *r.fore;
        for (int i = r.begin; i < r.end; ++i, x += size) {
            // With depth testing off, later quads cover earlier ones, so the shadow goes first.
            // Its 2 px offset plus the slant of 8 reaches 10 px past the cell, and its top 1 px
            // above, just what lineScissor allows.
            quad(p[i], x + 2, y + 1, size, cu, cv, shadow, shadow, r.italics);
            quad(p[i], x, y, size, cu, cv, fore, fore, r.italics);
            quad(p[i], x + 1, y, size, cu, cv, fore, fore, r.italics);
        }
    }
    end(s);
}

void region(const std::string &text, const floordraw::Layout &l) {
    Saved s;
    GLint vp[4];
    begin(s, vp);
    glScissor(0, 0, l.regionW, l.regionH);
    const float cu = font.cellU, cv = font.cellV;
    const Color4f fore = white;
    const unsigned char *p = bytes(text);
    // Needs 0 < size <= regionW, since perLine is a divisor below. A width of 640 at size 12 gives
    // 53 cells; characters short of a full last line are not drawn.
    const int size = l.size, perLine = l.regionW / size;
    const int lines = static_cast<int>(text.size()) / perLine;
    // Rows start at the top: height 480 and size 12 put the first at y = 468.
    int y = l.regionH - size;
    for (int line = 0; line < lines; ++line, y -= size) {
        for (int col = 0, x = 0; col < perLine; ++col, x += size) quad(*p++, x, y, size, cu, cv, fore, fore, 0);
    }
    end(s);
}

// The order must follow Floor's fields; plain and region share a signature, so swapping them would
// still compile.
const floordraw::Floor functions{plain, markup, region};

}  // namespace

#ifdef GRIDFONT_FLOOR_SHARED
extern "C" const floordraw::Floor *gridfontBenchFloorInSharedObject() { return &functions; }
#else
const floordraw::Floor &floorInExecutable() { return functions; }
#endif
