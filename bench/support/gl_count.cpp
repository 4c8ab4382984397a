#include "gl_count.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace glcount {
namespace {

Counts now;

// libGL's own entry point, the next definition after the executable's.
// Looked up while the executable starts, so that a call pays no test.
template <class F>
F next(const char *name) {
    void *p = dlsym(RTLD_NEXT, name);
    if (p == nullptr) {
        std::fprintf(stderr, "gl_count: no %s after the executable's\n", name);
        std::abort();
    }
    F f;
    static_assert(sizeof f == sizeof p, "function and object pointers differ");
    std::memcpy(&f, &p, sizeof f);
    return f;
}

using BeginFn = void (*)(GLenum);
using DrawArraysFn = void (*)(GLenum, GLint, GLsizei);
const BeginFn realBegin = next<BeginFn>("glBegin");
const DrawArraysFn realDrawArrays = next<DrawArraysFn>("glDrawArrays");

}  // namespace

void reset() { now = Counts{}; }
Counts counts() { return now; }

}  // namespace glcount

extern "C" void glBegin(GLenum mode) {
    ++glcount::now.draws;
    glcount::now.quads += mode == GL_QUADS;
    glcount::realBegin(mode);
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++glcount::now.draws;
    if (mode == GL_QUADS) glcount::now.quads += count / 4;
    glcount::realDrawArrays(mode, first, count);
}
