// A GL that only keeps books, for the fuzz targets: the executable defines
// the GL 1.1 entry points libgridfont calls, and every call lands here.
//
// It emulates the little state the library reads back (capabilities,
// polygon modes, blend factors, matrix mode, viewport), counts calls by
// kind, checks the immediate-mode protocol as the calls arrive (a broken
// glBegin/glEnd nesting aborts at once, with the stack of the offending
// call), tracks the matrix stacks and records the arguments of the last
// glScissor and glTexImage2D.
#ifndef GRIDFONT_FUZZ_RECORDING_GL_H
#define GRIDFONT_FUZZ_RECORDING_GL_H

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gl_entry_points.h"
#include "host_state.h"

// A failed check stops the run with a message; libFuzzer and the replay
// runner both report the abort together with the input.
#define FUZZ_CHECK(cond, ...)                                                 \
    do {                                                                      \
        if (!(cond)) {                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n  ", __FILE__,     \
                         __LINE__, #cond);                                    \
            std::fprintf(stderr, __VA_ARGS__);                                \
            std::fputc('\n', stderr);                                         \
            std::abort();                                                     \
        }                                                                     \
    } while (0)

namespace recgl {

// The emulated state a host context would have (the tests' HostState);
// `reset` puts back the GL defaults (everything off, both faces filled,
// blend ONE/ZERO, model-view).
using HostState = gridfont_support::HostState;

using ArrayPointer = GlArrayPointer;

struct TexImage {
    GLenum target;
    GLint level;
    GLint internalFormat;
    GLsizei width;
    GLsizei height;
    GLint border;
    GLenum format;
    GLenum type;
    const void *pixels;
    GLint unpackAlignment;  // in force at the call
    std::uint64_t digest;   // FNV-1a of the bytes GL reads (unpack alignment 1)
    long long bytes;        // how many that is, or -1 for a format not sized here
    long long allocated;    // size of the heap block at `pixels` (see fuzzutil::allocatedSize)
};

struct Books {
    HostState state;

    long long calls = 0;     // every gl* call
    long long queries = 0;   // glGetIntegerv and glIsEnabled
    long long begins = 0;
    long long ends = 0;
    long long vertices = 0;
    long long texCoords = 0;
    long long colors = 0;
    long long scissors = 0;
    long long texImages = 0;
    long long binds = 0;
    long long genTextures = 0;
    long long deleteTextures = 0;
    GLenum pendingError = GL_NO_ERROR;  // what the next glGetError answers

    bool inBegin = false;
    int verticesInQuad = 0;
    long long firstBeginAt = -1;    // call index of the first glBegin
    long long firstScissorAt = -1;  // call index of the first glScissor

    // Extremes of the quads' corners: the lowest y of any corner, and the
    // largest x of a quad's first (lower-left) corner.
    GLint minY = 0;
    GLint maxFirstX = 0;
    bool anyVertex = false;

    int modelviewDepth = 0;   // pushes minus pops, per stack
    int projectionDepth = 0;
    int textureDepth = 0;

    // Vertex arrays: what the pointers and enables are, draws made, and the
    // client attribute stack's depth.
    ArrayPointer vertexArray, texCoordArray, colourArray;
    bool vertexArrayOn = false, texCoordArrayOn = false, colourArrayOn = false;
    long long draws = 0;
    long long arrayVertices = 0;  // vertices glDrawArrays took
    int clientDepth = 0;

    GLint scissor[4] = {0, 0, 0, 0};  // arguments of the last glScissor
    GLuint boundTexture = 0;
    GLint unpackAlignment = 4;
    TexImage lastTexImage{};
    GLuint nextName = 1;
};

Books &books();

// Starts a fresh account with `state` as the host's context.
void reset(const HostState &state = HostState());

std::uint64_t fnv1a(const unsigned char *p, std::size_t n, std::uint64_t h = 1469598103934665603ull);

}  // namespace recgl

#endif
