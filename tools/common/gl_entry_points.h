// The GL entry points libgridfont calls, listed once for the layers that
// stand in for a host's libGL: the tests' call tracer
// (tests/support/gltrace.cpp), the fuzz targets' recording GL
// (fuzz/recording_gl.cpp) and the CPU benchmarks' do-nothing GL
// (bench/support/null_gl.cpp).
//
// The last three are beyond GL 1.1: the library looks them up in the host
// process by name (dlsym) when the context's version has them.
//
// GRIDFONT_GL_ENTRY_POINTS(X) expands X(result, name, (parameters),
// (arguments), (enum arguments)) once per entry point, with the prototype of
// <GL/gl.h>; the last column holds the positions of the arguments that take
// GL enum values (the tracer prints those by name).
//
// A layer defines a class template whose primary template is what the layer
// does with any entry point, and explicit specialisations for what it does
// with one in particular; then it names the template GRIDFONT_GL_LAYER and
// expands GRIDFONT_GL_ENTRY_POINTS(GRIDFONT_GL_DEFINE_ENTRY_POINT), which
// defines every entry point with C linkage as
// GRIDFONT_GL_LAYER<gl_entry::name>::call(arguments...). Adding an entry
// point is one line here, and a specialisation only in a layer that needs
// more than its common behaviour.
#ifndef GRIDFONT_COMMON_GL_ENTRY_POINTS_H
#define GRIDFONT_COMMON_GL_ENTRY_POINTS_H

#include <GL/gl.h>

// clang-format off
#define GRIDFONT_GL_ENTRY_POINTS(X)                                                                    \
    X(void, glGenTextures, (GLsizei n, GLuint *textures), (n, textures), ())                          \
    X(void, glDeleteTextures, (GLsizei n, const GLuint *textures), (n, textures), ())                 \
    X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture), (0))                   \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param), (0))                          \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param),      \
      (0, 1, 2))                                                                                      \
    X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param),    \
      (0, 1))                                                                                         \
    X(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param),          \
      (0, 1, 2))                                                                                      \
    X(void, glTexImage2D,                                                                             \
      (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, \
       GLenum format, GLenum type, const GLvoid *pixels),                                             \
      (target, level, internalformat, width, height, border, format, type, pixels), (0, 2, 6, 7))     \
    X(GLenum, glGetError, (void), (), ())                                                             \
    X(void, glGetIntegerv, (GLenum pname, GLint *params), (pname, params), (0))                       \
    X(GLboolean, glIsEnabled, (GLenum cap), (cap), (0))                                               \
    X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode), (0, 1))                          \
    X(void, glEnable, (GLenum cap), (cap), (0))                                                       \
    X(void, glDisable, (GLenum cap), (cap), (0))                                                      \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor), (0, 1))                \
    X(void, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref), (0))                               \
    X(void, glGetFloatv, (GLenum pname, GLfloat *params), (pname, params), (0))                       \
    X(void, glMatrixMode, (GLenum mode), (mode), (0))                                                 \
    X(void, glColor4fv, (const GLfloat *v), (v), ())                                                  \
    X(void, glBegin, (GLenum mode), (mode), (0))                                                      \
    X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t), ())                                         \
    X(void, glVertex2i, (GLint x, GLint y), (x, y), ())                                               \
    X(void, glEnd, (void), (), ())                                                                    \
    X(void, glPushMatrix, (void), (), ())                                                             \
    X(void, glLoadIdentity, (void), (), ())                                                           \
    X(void, glOrtho,                                                                                  \
      (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar),  \
      (left, right, bottom, top, zNear, zFar), ())                                                    \
    X(void, glPopMatrix, (void), (), ())                                                              \
    X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height), ())   \
    X(const GLubyte *, glGetString, (GLenum name), (name), (0))                                       \
    X(void, glGetTexEnviv, (GLenum target, GLenum pname, GLint *params), (target, pname, params),     \
      (0, 1))                                                                                         \
    X(void, glPushClientAttrib, (GLbitfield mask), (mask), ())                                        \
    X(void, glPopClientAttrib, (void), (), ())                                                        \
    X(void, glEnableClientState, (GLenum array), (array), (0))                                        \
    X(void, glDisableClientState, (GLenum array), (array), (0))                                       \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *pointer),        \
      (size, type, stride, pointer), (1))                                                             \
    X(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *pointer),      \
      (size, type, stride, pointer), (1))                                                             \
    X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *pointer),         \
      (size, type, stride, pointer), (1))                                                             \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count), (0))       \
    X(void, glClientActiveTexture, (GLenum texture), (texture), (0))                                  \
    X(void, glGetVertexAttribiv, (GLuint index, GLenum pname, GLint *params), (index, pname, params), \
      (1))                                                                                            \
    X(void, glBlendColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),              \
      (red, green, blue, alpha), ())
// clang-format on

// A parenthesised column without its parentheses: {GRIDFONT_GL_UNPACK enums}.
#define GRIDFONT_GL_UNPACK(...) __VA_ARGS__

// One type per entry point, named after it: gl_entry::glScissor::name is
// "glScissor", Result its return type, Pointer the type of a pointer to it.
namespace gl_entry {
#define GRIDFONT_GL_ENTRY_TAG(result, fn, params, args, enums) \
    struct fn {                                                \
        using Result = result;                                 \
        using Pointer = result(*) params;                      \
        static constexpr const char *name = #fn;               \
    };
GRIDFONT_GL_ENTRY_POINTS(GRIDFONT_GL_ENTRY_TAG)
#undef GRIDFONT_GL_ENTRY_TAG
}  // namespace gl_entry

// What glVertexPointer, glTexCoordPointer and glColorPointer set, with GL's
// initial values: the layers that follow vertex arrays keep one per array.
struct GlArrayPointer {
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void *pointer = nullptr;
};

// Out of line and exported, as a libGL's entry points are: the library binds
// to them when it is loaded.
#define GRIDFONT_GL_DEFINE_ENTRY_POINT(result, fn, params, args, enums)                      \
    extern "C" __attribute__((noinline, used, visibility("default"))) result fn params { \
        return GRIDFONT_GL_LAYER<gl_entry::fn>::call args;                              \
    }

#endif
