// Empty GL entry points, exported from the benchmark executable. Each one
// is kept out of line and ends in a compiler barrier that takes its
// arguments, so neither the library's calls nor the reference loop's can be
// folded away or merged.
#include "null_gl.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace nullgl {
namespace {

bool recording = false;
std::vector<Call> *recorded = nullptr;
GLint viewport[4] = {0, 0, 1 << 20, 1 << 20};

uint64_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
uint64_t bits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Out of line and cold, so that while recording is off a stub is only a
// test of the flag and a return, with no stack frame.
__attribute__((noinline, cold)) void store(const char *fn, int argc, uint64_t a0 = 0, uint64_t a1 = 0,
                                           uint64_t a2 = 0, uint64_t a3 = 0, uint64_t a4 = 0, uint64_t a5 = 0,
                                           uint64_t a6 = 0, uint64_t a7 = 0) {
    recorded->push_back(Call{fn, {a0, a1, a2, a3, a4, a5, a6, a7, 0}, argc});
}

template <class... A>
inline void record(const char *fn, A... a) {
    store(fn, static_cast<int>(sizeof...(A)), static_cast<uint64_t>(a)...);
}

}  // namespace

bool Call::operator==(const Call &o) const {
    return std::strcmp(fn, o.fn) == 0 && argc == o.argc &&
           std::memcmp(args, o.args, sizeof(uint64_t) * static_cast<size_t>(argc)) == 0;
}

void startRecording() {
    delete recorded;
    recorded = new std::vector<Call>();
    recorded->reserve(1 << 16);
    recording = true;
}

std::vector<Call> stopRecording() {
    recording = false;
    std::vector<Call> out;
    if (recorded) out.swap(*recorded);
    delete recorded;
    recorded = nullptr;
    return out;
}

std::string describe(const Call &c) {
    std::string s = c.fn;
    s += '(';
    for (int i = 0; i < c.argc; ++i) {
        char b[32];
        std::snprintf(b, sizeof b, "%s%llx", i ? ", " : "", static_cast<unsigned long long>(c.args[i]));
        s += b;
    }
    return s + ')';
}

void setViewport(int x, int y, int w, int h) {
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = w;
    viewport[3] = h;
}

}  // namespace nullgl

using nullgl::bits;
using nullgl::record;
using nullgl::recording;

#define STUB __attribute__((noinline, used, visibility("default")))
#define BARRIER(...) asm volatile("" : : __VA_ARGS__ : "memory")
#define REC(...) \
    if (__builtin_expect(recording, 0)) record(__VA_ARGS__)

extern "C" {

STUB void glGenTextures(GLsizei n, GLuint *textures) {
    for (GLsizei i = 0; i < n; ++i) textures[i] = static_cast<GLuint>(i + 1);
    BARRIER("r"(textures));
    REC("glGenTextures", n);
}
STUB void glBindTexture(GLenum target, GLuint texture) {
    BARRIER("r"(target), "r"(texture));
    REC("glBindTexture", target, texture);
}
STUB void glPixelStorei(GLenum pname, GLint param) {
    BARRIER("r"(pname), "r"(param));
    REC("glPixelStorei", pname, param);
}
STUB void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    BARRIER("r"(target), "r"(pname), "r"(param));
    REC("glTexParameteri", target, pname, param);
}
STUB void glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    BARRIER("r"(target), "r"(pname), "x"(param));
    REC("glTexEnvf", target, pname, bits(param));
}
STUB void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                       GLint border, GLenum format, GLenum type, const GLvoid *pixels) {
    BARRIER("r"(target), "r"(level), "r"(internalFormat), "r"(width), "r"(height), "r"(border),
            "r"(format), "r"(type), "r"(pixels));
    REC("glTexImage2D", target, level, internalFormat, width, height, border, format, type);
}
STUB void glDeleteTextures(GLsizei n, const GLuint *textures) {
    BARRIER("r"(n), "r"(textures));
    REC("glDeleteTextures", n);
}
STUB GLenum glGetError(void) {
    BARRIER();
    REC("glGetError");
    return GL_NO_ERROR;
}
STUB void glGetIntegerv(GLenum pname, GLint *params) {
    switch (pname) {
        case GL_VIEWPORT: std::memcpy(params, nullgl::viewport, sizeof nullgl::viewport); break;
        case GL_POLYGON_MODE: params[0] = params[1] = GL_FILL; break;
        case GL_MATRIX_MODE: params[0] = GL_MODELVIEW; break;
        case GL_BLEND_SRC: params[0] = nullgl::kBlendSrc; break;
        case GL_BLEND_DST: params[0] = nullgl::kBlendDst; break;
        default: params[0] = 0; break;
    }
    BARRIER("r"(params));
    REC("glGetIntegerv", pname);
}
STUB GLboolean glIsEnabled(GLenum cap) {
    BARRIER("r"(cap));
    REC("glIsEnabled", cap);
    return GL_FALSE;
}
STUB void glPolygonMode(GLenum face, GLenum mode) {
    BARRIER("r"(face), "r"(mode));
    REC("glPolygonMode", face, mode);
}
STUB void glEnable(GLenum cap) {
    BARRIER("r"(cap));
    REC("glEnable", cap);
}
STUB void glDisable(GLenum cap) {
    BARRIER("r"(cap));
    REC("glDisable", cap);
}
STUB void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    BARRIER("r"(sfactor), "r"(dfactor));
    REC("glBlendFunc", sfactor, dfactor);
}
STUB void glMatrixMode(GLenum mode) {
    BARRIER("r"(mode));
    REC("glMatrixMode", mode);
}
STUB void glColor4fv(const GLfloat *v) {
    BARRIER("r"(v));
    REC("glColor4fv", bits(v[0]), bits(v[1]), bits(v[2]), bits(v[3]));
}
STUB void glBegin(GLenum mode) {
    BARRIER("r"(mode));
    REC("glBegin", mode);
}
STUB void glTexCoord2f(GLfloat s, GLfloat t) {
    BARRIER("x"(s), "x"(t));
    REC("glTexCoord2f", bits(s), bits(t));
}
STUB void glVertex2i(GLint x, GLint y) {
    BARRIER("r"(x), "r"(y));
    REC("glVertex2i", static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}
STUB void glEnd(void) {
    BARRIER();
    REC("glEnd");
}
STUB void glPushMatrix(void) {
    BARRIER();
    REC("glPushMatrix");
}
STUB void glLoadIdentity(void) {
    BARRIER();
    REC("glLoadIdentity");
}
STUB void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
    BARRIER("x"(left), "x"(right), "x"(bottom), "x"(top), "x"(zNear), "x"(zFar));
    REC("glOrtho", bits(left), bits(right), bits(bottom), bits(top), bits(zNear), bits(zFar));
}
STUB void glPopMatrix(void) {
    BARRIER();
    REC("glPopMatrix");
}
STUB void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    BARRIER("r"(x), "r"(y), "r"(width), "r"(height));
    REC("glScissor", static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(width),
        static_cast<uint32_t>(height));
}

}  // extern "C"
