// Empty GL entry points (gl_entry_points.h), exported from the benchmark
// executable. Each one is kept out of line and ends in a compiler barrier
// that takes its arguments, so neither the library's calls nor the
// reference loop's can be folded away or merged.
#include "null_gl.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "gl_entry_points.h"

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

// A recorded argument: floats and doubles as their bit patterns, integers
// as their 32-bit patterns. Pointers are not recorded.
template <class T>
void append(Call &c, T v) {
    if constexpr (std::is_floating_point<T>::value) {
        c.args[c.argc++] = bits(v);
    } else if constexpr (std::is_integral<T>::value) {
        c.args[c.argc++] = static_cast<typename std::make_unsigned<T>::type>(v);
    }
}

// Out of line and cold, so that while recording is off a stub is only a
// test of the flag and a return, with no stack frame.
template <class... A>
__attribute__((noinline, cold)) void record(const char *fn, A... a) {
    static_assert(sizeof...(A) <= sizeof(Call::args) / sizeof(Call::args[0]), "more arguments than a Call holds");
    Call c{fn, {}, 0};
    (append(c, a), ...);
    recorded->push_back(c);
}

// The compiler barrier: it takes each argument in a register (a floating
// point one in an SSE register), then memory.
template <class T>
inline void barrierOn(T v) {
    asm volatile("" : : "r"(v));
}
inline void barrierOn(float v) { asm volatile("" : : "x"(v)); }
inline void barrierOn(double v) { asm volatile("" : : "x"(v)); }
template <class... A>
inline void barrier(A... a) {
    (barrierOn(a), ...);
    asm volatile("" : : : "memory");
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

// ---- The entry points ------------------------------------------------------

namespace {

#define REC(...) \
    if (__builtin_expect(recording, 0)) record(__VA_ARGS__)

// What an entry point does unless it has a specialisation below: the
// barrier over its arguments, the recording when it is on, and 0 for an
// answer (GL_NO_ERROR, GL_FALSE).
template <class E>
struct Stub {
    template <class... A>
    static typename E::Result call(A... a) {
        barrier(a...);
        REC(E::name, a...);
        return typename E::Result();
    }
};

template <>
struct Stub<gl_entry::glGenTextures> {
    static void call(GLsizei n, GLuint *textures) {
        for (GLsizei i = 0; i < n; ++i) textures[i] = static_cast<GLuint>(i + 1);
        barrier(textures);
        REC("glGenTextures", n);
    }
};

template <>
struct Stub<gl_entry::glGetIntegerv> {
    static void call(GLenum pname, GLint *params) {
        switch (pname) {
            case GL_VIEWPORT: std::memcpy(params, viewport, sizeof viewport); break;
            case GL_POLYGON_MODE: params[0] = params[1] = GL_FILL; break;
            case GL_MATRIX_MODE: params[0] = GL_MODELVIEW; break;
            case GL_BLEND_SRC: params[0] = kBlendSrc; break;
            case GL_BLEND_DST: params[0] = kBlendDst; break;
            default: params[0] = 0; break;
        }
        barrier(params);
        REC("glGetIntegerv", pname);
    }
};

// The texture environment the library's load leaves, which a batch asks
// for before it leaves out the quads of clear cells.
template <>
struct Stub<gl_entry::glGetTexEnviv> {
    static void call(GLenum target, GLenum pname, GLint *params) {
        params[0] = pname == GL_TEXTURE_ENV_MODE ? GL_MODULATE : 0;
        barrier(params);
        REC("glGetTexEnviv", target, pname);
    }
};

template <>
struct Stub<gl_entry::glColor4fv> {
    static void call(const GLfloat *v) {
        barrier(v);
        REC("glColor4fv", v[0], v[1], v[2], v[3]);
    }
};

#undef REC

}  // namespace

}  // namespace nullgl

#define GRIDFONT_GL_LAYER nullgl::Stub
GRIDFONT_GL_ENTRY_POINTS(GRIDFONT_GL_DEFINE_ENTRY_POINT)
