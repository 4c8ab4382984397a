// Definitions of the GL entry points libgridfont calls (gl_entry_points.h),
// with the prototypes of <GL/gl.h>. In the libFuzzer build the library is linked statically and
// binds here at link time; in the replay runners it is the shared library,
// which finds these in the executable's dynamic symbol table.
#include "recording_gl.h"

#include "fuzz_util.h"
#include "gl_entry_points.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace recgl {

// Plays the part of OpenGL for the library: it draws nothing, checks the arguments and the order
// of calls, and keeps counts and state in one Books object. reset starts a fresh record from a
// given host state. A GL function then lands in Entry<E>::call, which as a rule passes through
// outside or inside to check its place and count it, and goes on to its own checks. State that
// setters store is what later queries report, so the library can save and restore it. The object
// is a local static, made at first use.
Books &books() {
    static Books b;
    return b;
}

// Assigning a new Books clears what earlier calls left; the state has to be set afterwards, or
// that assignment would wipe it. The object itself stays the same, so references from books()
// remain good.
void reset(const HostState &state) {
    books() = Books();
    books().state = state;
}

// XOR first, multiplication second is what makes this FNV-1a. The product wraps modulo 2^64, as
// the hash requires. Passing an earlier result as h continues a hash, and with n at 0 h comes back
// unchanged.
std::uint64_t fnv1a(const unsigned char *p, std::size_t n, std::uint64_t h) {
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

// Every call but the three that belong between glBegin and glEnd.
Books &outside(const char *name) {
    Books &b = books();
    FUZZ_CHECK(!b.inBegin, "%s between glBegin and glEnd", name);
    // Counted after the check, so b.calls is this call's own number; glScissor and glBegin store
    // it to tell which came first.
    ++b.calls;
    return b;
}

Books &inside(const char *name) {
    Books &b = books();
    FUZZ_CHECK(b.inBegin, "%s outside glBegin/glEnd", name);
    ++b.calls;
    return b;
}

// Returns a pointer into the recorded state, so what glEnable writes through it glIsEnabled reads
// back. It is null for a capability the record does not have, and the callers check for that.
bool *capability(GLenum cap) { return gridfont_support::capabilityIn(books().state, cap); }

// Null means the mode is not one of the three, which is how glMatrixMode tests its argument.
// glPushMatrix and glPopMatrix dereference the result unchecked, so the matrix mode in the state
// given to reset must be valid as well.
int *stackDepth(GLint mode) {
    Books &b = books();
    switch (mode) {
        case GL_MODELVIEW: return &b.modelviewDepth;
        case GL_PROJECTION: return &b.projectionDepth;
        case GL_TEXTURE: return &b.textureDepth;
        default: return nullptr;
    }
}

bool validPolygonMode(GLenum mode) { return mode == GL_POINT || mode == GL_LINE || mode == GL_FILL; }

bool validBlendFactor(GLenum f) {
    switch (f) {
        case GL_ZERO: case GL_ONE:
        case GL_SRC_COLOR: case GL_ONE_MINUS_SRC_COLOR:
        case GL_DST_COLOR: case GL_ONE_MINUS_DST_COLOR:
        case GL_SRC_ALPHA: case GL_ONE_MINUS_SRC_ALPHA:
        case GL_DST_ALPHA: case GL_ONE_MINUS_DST_ALPHA:
        case GL_SRC_ALPHA_SATURATE:
            return true;
        default:
            return false;
    }
}

int componentsOf(GLenum format) {
    switch (format) {
        case GL_RGBA: return 4;
        case GL_RGB: return 3;
        case GL_ALPHA: case GL_LUMINANCE: return 1;
        default: return 0;
    }
}

// ---- The entry points ------------------------------------------------------

// What an entry point does unless it has a specialisation below: it counts
// as a call outside glBegin/glEnd and answers nothing.
template <class E>
struct Entry {
    // Takes whatever arguments the entry point has and ignores them. Result() is a zero value for
    // a number and also valid for void, so one body serves every signature.
    template <class... A>
    static typename E::Result call(A...) {
        outside(E::name);
        return typename E::Result();
    }
};

template <>
struct Entry<gl_entry::glGenTextures> {
    static void call(GLsizei n, GLuint *textures) {
        Books &b = outside("glGenTextures");
        FUZZ_CHECK(n >= 0 && (n == 0 || textures != nullptr), "glGenTextures(%d, %p)", n,
                   static_cast<void *>(textures));
        ++b.genTextures;
        // nextName goes up by one for each name and a deletion gives none back, so names do not
        // repeat between resets.
        for (GLsizei i = 0; i < n; ++i) textures[i] = b.nextName++;
    }
};

template <>
struct Entry<gl_entry::glDeleteTextures> {
    static void call(GLsizei n, const GLuint *textures) {
        Books &b = outside("glDeleteTextures");
        FUZZ_CHECK(n >= 0 && (n == 0 || textures != nullptr), "glDeleteTextures(%d, %p)", n,
                   static_cast<const void *>(textures));
        ++b.deleteTextures;
    }
};

template <>
struct Entry<gl_entry::glGetError> {
    static GLenum call() {
        Books &b = outside("glGetError");
        const GLenum e = b.pendingError;
        b.pendingError = GL_NO_ERROR;
        return e;
    }
};

template <>
struct Entry<gl_entry::glBindTexture> {
    static void call(GLenum target, GLuint texture) {
        Books &b = outside("glBindTexture");
        FUZZ_CHECK(target == GL_TEXTURE_2D, "glBindTexture target 0x%04X", target);
        ++b.binds;
        b.boundTexture = texture;
    }
};

template <>
struct Entry<gl_entry::glPixelStorei> {
    static void call(GLenum pname, GLint param) {
        Books &b = outside("glPixelStorei");
        // The alignment is kept because glTexImage2D works out its row stride from it. Other
        // parameters are accepted and left out of the record.
        if (pname == GL_UNPACK_ALIGNMENT) {
            FUZZ_CHECK(param == 1 || param == 2 || param == 4 || param == 8, "unpack alignment %d", param);
            b.unpackAlignment = param;
        }
    }
};

template <>
struct Entry<gl_entry::glTexParameteri> {
    static void call(GLenum target, GLenum, GLint) {
        outside("glTexParameteri");
        FUZZ_CHECK(target == GL_TEXTURE_2D, "glTexParameteri target 0x%04X", target);
    }
};

template <>
struct Entry<gl_entry::glTexEnvf> {
    static void call(GLenum target, GLenum, GLfloat) {
        outside("glTexEnvf");
        FUZZ_CHECK(target == GL_TEXTURE_ENV, "glTexEnvf target 0x%04X", target);
    }
};

template <>
struct Entry<gl_entry::glTexImage2D> {
    static void call(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                     GLint border, GLenum format, GLenum type, const GLvoid *pixels) {
        Books &b = outside("glTexImage2D");
        ++b.texImages;
        TexImage &t = b.lastTexImage;
        t = {target, level, internalformat, width, height, border, format, type, pixels,
             b.unpackAlignment, 0, -1, fuzzutil::allocatedSize(pixels)};
        const int comps = componentsOf(format);
        FUZZ_CHECK(width >= 0 && height >= 0, "glTexImage2D %d x %d", width, height);
        if (comps != 0 && type == GL_UNSIGNED_BYTE && pixels != nullptr) {
            // Rows padded to the unpack alignment, the last row unpadded: what
            // GL reads. Reading it here lets AddressSanitizer see an upload that
            // would run past the buffer.
            const long long row = static_cast<long long>(width) * comps;
            const long long a = b.unpackAlignment;
            // Rounds the row up to a multiple of the alignment: 3 RGB pixels are 9 bytes, and
            // alignment 4 gives a stride of 12. Two such rows take 12 + 9 = 21 bytes. long long
            // keeps a large width times four from overflowing.
            const long long stride = (row + a - 1) / a * a;
            // Height 0 is set apart because the formula would give 9 - 12 = -3 in that example,
            // and fnv1a would receive it as a huge unsigned length.
            t.bytes = height == 0 ? 0 : stride * (height - 1) + row;
            t.digest = fnv1a(static_cast<const unsigned char *>(pixels), static_cast<std::size_t>(t.bytes));
        }
    }
};

template <>
struct Entry<gl_entry::glGetIntegerv> {
    static void call(GLenum pname, GLint *params) {
        Books &b = outside("glGetIntegerv");
        ++b.queries;
        FUZZ_CHECK(params != nullptr, "glGetIntegerv(0x%04X, null)", pname);
        const HostState &s = b.state;
        switch (pname) {
            case GL_VIEWPORT: std::memcpy(params, s.viewport, sizeof s.viewport); break;
            case GL_POLYGON_MODE: params[0] = s.polygonFront; params[1] = s.polygonBack; break;
            case GL_MATRIX_MODE: params[0] = s.matrixMode; break;
            case GL_BLEND_SRC: params[0] = s.blendSrc; break;
            case GL_BLEND_DST: params[0] = s.blendDst; break;
            case GL_TEXTURE_BINDING_2D: params[0] = static_cast<GLint>(b.boundTexture); break;
            case GL_SCISSOR_BOX: std::memcpy(params, b.scissor, sizeof b.scissor); break;
            // Fails the check instead of leaving params unset, so a query that the library adds
            // needs a case here.
            default: FUZZ_CHECK(false, "glGetIntegerv(0x%04X) not expected", pname);
        }
    }
};

template <>
struct Entry<gl_entry::glIsEnabled> {
    static GLboolean call(GLenum cap) {
        Books &b = outside("glIsEnabled");
        ++b.queries;
        // What the batch asks before it leaves quads out: never on here.
        if (cap == GL_STENCIL_TEST || cap == GL_COLOR_LOGIC_OP) return GL_FALSE;
        bool *c = capability(cap);
        FUZZ_CHECK(c != nullptr, "glIsEnabled(0x%04X) not expected", cap);
        return *c ? GL_TRUE : GL_FALSE;
    }
};

template <>
struct Entry<gl_entry::glPolygonMode> {
    static void call(GLenum face, GLenum mode) {
        Books &b = outside("glPolygonMode");
        FUZZ_CHECK(validPolygonMode(mode), "glPolygonMode mode 0x%04X", mode);
        if (face == GL_FRONT || face == GL_FRONT_AND_BACK) b.state.polygonFront = static_cast<GLint>(mode);
        if (face == GL_BACK || face == GL_FRONT_AND_BACK) b.state.polygonBack = static_cast<GLint>(mode);
        FUZZ_CHECK(face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK,
                   "glPolygonMode face 0x%04X", face);
    }
};

// glEnable and glDisable.
void setCapability(const char *name, GLenum cap, bool on) {
    outside(name);
    bool *c = capability(cap);
    // The write below goes through c, so the code relies on a failed FUZZ_CHECK not coming back.
    FUZZ_CHECK(c != nullptr, "%s(0x%04X) not expected", name, cap);
    *c = on;
}

template <>
struct Entry<gl_entry::glEnable> {
    static void call(GLenum cap) { setCapability("glEnable", cap, true); }
};

template <>
struct Entry<gl_entry::glDisable> {
    static void call(GLenum cap) { setCapability("glDisable", cap, false); }
};

template <>
struct Entry<gl_entry::glBlendFunc> {
    static void call(GLenum sfactor, GLenum dfactor) {
        Books &b = outside("glBlendFunc");
        FUZZ_CHECK(validBlendFactor(sfactor) && validBlendFactor(dfactor), "glBlendFunc(0x%04X, 0x%04X)",
                   sfactor, dfactor);
        b.state.blendSrc = static_cast<GLint>(sfactor);
        b.state.blendDst = static_cast<GLint>(dfactor);
    }
};

template <>
struct Entry<gl_entry::glMatrixMode> {
    static void call(GLenum mode) {
        Books &b = outside("glMatrixMode");
        FUZZ_CHECK(stackDepth(static_cast<GLint>(mode)) != nullptr, "glMatrixMode(0x%04X)", mode);
        b.state.matrixMode = static_cast<GLint>(mode);
    }
};

template <>
struct Entry<gl_entry::glPushMatrix> {
    static void call() {
        Books &b = outside("glPushMatrix");
        // Each mode has its own depth. A push made in GL_PROJECTION does not cover a pop made
        // after switching to GL_MODELVIEW, so the library must return to the mode before popping.
        ++*stackDepth(b.state.matrixMode);
    }
};

template <>
struct Entry<gl_entry::glPopMatrix> {
    static void call() {
        Books &b = outside("glPopMatrix");
        int *depth = stackDepth(b.state.matrixMode);
        FUZZ_CHECK(*depth > 0, "glPopMatrix on an empty stack (mode 0x%04X)", b.state.matrixMode);
        --*depth;
    }
};

template <>
struct Entry<gl_entry::glScissor> {
    static void call(GLint x, GLint y, GLsizei width, GLsizei height) {
        Books &b = outside("glScissor");
        // A negative value means no scissor call so far. Only the first is kept; comparing it with
        // firstBeginAt shows whether the box was set before drawing with glBegin started.
        if (b.firstScissorAt < 0) b.firstScissorAt = b.calls;
        ++b.scissors;
        b.scissor[0] = x;
        b.scissor[1] = y;
        b.scissor[2] = width;
        b.scissor[3] = height;
    }
};

template <>
struct Entry<gl_entry::glColor4fv> {
    static void call(const GLfloat *v) {
        // Allowed inside and outside glBegin/glEnd.
        Books &b = books();
        ++b.calls;
        ++b.colors;
        FUZZ_CHECK(v != nullptr, "glColor4fv(null)");
        // The volatile sum keeps the compiler from dropping the reads, so AddressSanitizer sees an
        // array of fewer than four floats.
        volatile GLfloat sink = v[0] + v[1] + v[2] + v[3];  // GL reads all four
        (void)sink;
    }
};

template <>
struct Entry<gl_entry::glBegin> {
    static void call(GLenum mode) {
        Books &b = outside("glBegin");
        FUZZ_CHECK(mode == GL_QUADS, "glBegin(0x%04X)", mode);
        if (b.firstBeginAt < 0) b.firstBeginAt = b.calls;
        ++b.begins;
        b.inBegin = true;
        // glEnd wants exactly 4 vertices counted from this zero, so each glBegin and glEnd pair
        // draws a single quad.
        b.verticesInQuad = 0;
    }
};

template <>
struct Entry<gl_entry::glTexCoord2f> {
    // Allowed outside glBegin/glEnd too: it sets the current coordinates.
    static void call(GLfloat, GLfloat) {
        Books &b = books();
        ++b.calls;
        ++b.texCoords;
    }
};

// ---- Vertex arrays ----------------------------------------------------------

template <class E, ArrayPointer Books::*Member>
struct PointerEntry {
    // Shared by the three pointer calls; Member picks the record to fill. Just the address is
    // stored. The data is read in glDrawArrays, so the array must stay alive and in place until
    // the draw.
    static void call(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
        Books &b = outside(E::name);
        FUZZ_CHECK(size >= 2 && size <= 4 && stride >= 0, "%s(%d, 0x%04X, %d)", E::name, size, type, stride);
        FUZZ_CHECK(type == GL_INT || type == GL_FLOAT, "%s type 0x%04X", E::name, type);
        (b.*Member) = ArrayPointer{size, type, stride, pointer};
    }
};
template <>
struct Entry<gl_entry::glVertexPointer> : PointerEntry<gl_entry::glVertexPointer, &Books::vertexArray> {};
template <>
struct Entry<gl_entry::glTexCoordPointer> : PointerEntry<gl_entry::glTexCoordPointer, &Books::texCoordArray> {};
template <>
struct Entry<gl_entry::glColorPointer> : PointerEntry<gl_entry::glColorPointer, &Books::colourArray> {};

bool *clientFlag(Books &b, GLenum array) {
    switch (array) {
        case GL_VERTEX_ARRAY: return &b.vertexArrayOn;
        case GL_TEXTURE_COORD_ARRAY: return &b.texCoordArrayOn;
        case GL_COLOR_ARRAY: return &b.colourArrayOn;
        default: return nullptr;
    }
}

template <class E, bool On>
struct ClientStateEntry {
    static void call(GLenum array) {
        Books &b = outside(E::name);
        if (bool *flag = clientFlag(b, array)) *flag = On;
    }
};
template <>
struct Entry<gl_entry::glEnableClientState> : ClientStateEntry<gl_entry::glEnableClientState, true> {};
template <>
struct Entry<gl_entry::glDisableClientState> : ClientStateEntry<gl_entry::glDisableClientState, false> {};

template <>
struct Entry<gl_entry::glPushClientAttrib> {
    static void call(GLbitfield) { ++outside("glPushClientAttrib").clientDepth; }
};

template <>
struct Entry<gl_entry::glPopClientAttrib> {
    static void call() {
        Books &b = outside("glPopClientAttrib");
        FUZZ_CHECK(b.clientDepth > 0, "glPopClientAttrib on an empty stack");
        --b.clientDepth;
        // The push stored a depth and no flags, so the pop has nothing to restore: it turns the
        // three arrays off, as for a host that had none enabled.
        b.vertexArrayOn = b.texCoordArrayOn = b.colourArrayOn = false;
    }
};

// Reads every vertex a draw takes, so that AddressSanitizer sees a draw
// that runs past the arrays, and keeps the same books as immediate mode.
template <>
struct Entry<gl_entry::glDrawArrays> {
    static void call(GLenum mode, GLint first, GLsizei count) {
        Books &b = outside("glDrawArrays");
        FUZZ_CHECK(mode == GL_QUADS && first >= 0 && count >= 0 && count % 4 == 0, "glDrawArrays(0x%04X, %d, %d)",
                   mode, first, count);
        FUZZ_CHECK(b.vertexArrayOn && b.vertexArray.pointer != nullptr, "glDrawArrays without a vertex array");
        FUZZ_CHECK(b.vertexArray.type == GL_FLOAT && b.vertexArray.size == 2, "vertex array of %d x 0x%04X",
                   b.vertexArray.size, b.vertexArray.type);
        ++b.draws;
        for (GLint i = first; i < first + count; ++i) {
            GLfloat f[2];
            // Each vertex is two packed floats, 8 bytes, so vertex 3 is at bytes 24 to 31. memcpy
            // copes with a pointer that is not aligned for floats.
            std::memcpy(f, static_cast<const unsigned char *>(b.vertexArray.pointer) + 8 * static_cast<std::size_t>(i), sizeof f);
            // As GL would, to whole pixels: the books count in them.
            auto pixel = [](GLfloat c) {
                // floor sends -0.5 to -1, where a plain cast would give 0. The limits are tested
                // before the cast because converting a double outside the range of int is
                // undefined.
                const double d = std::floor(static_cast<double>(c));
                return d >= 2147483647.0 ? INT_MAX : d <= -2147483648.0 ? INT_MIN : static_cast<GLint>(d);
            };
            const GLint xy[2] = {pixel(f[0]), pixel(f[1])};
            // anyVertex is false for the first vertex, which therefore sets minY and maxFirstX
            // whatever they held, so it must not be raised before both tests. maxFirstX looks at
            // the first corner of each quad: vertices 0, 4, 8 counted from first.
            if (!b.anyVertex || xy[1] < b.minY) b.minY = xy[1];
            if ((i - first) % 4 == 0 && (!b.anyVertex || xy[0] > b.maxFirstX)) b.maxFirstX = xy[0];
            b.anyVertex = true;
            ++b.arrayVertices;
            volatile unsigned char sink = 0;
            // Reading the last byte of each element is enough to find an array that is too short:
            // texture coordinates take 8 bytes and colours 16, so for vertex 3 these are bytes 31
            // and 63.
            if (b.texCoordArrayOn) sink = static_cast<const unsigned char *>(b.texCoordArray.pointer)[8 * static_cast<std::size_t>(i) + 7];
            if (b.colourArrayOn) sink = static_cast<const unsigned char *>(b.colourArray.pointer)[16 * static_cast<std::size_t>(i) + 15];
            (void)sink;
        }
    }
};

template <>
struct Entry<gl_entry::glVertex2i> {
    static void call(GLint x, GLint y) {
        Books &b = inside("glVertex2i");
        // Same books as in glDrawArrays, with integers and so no rounding. verticesInQuad is still
        // 0 at the first corner, so it is raised last.
        if (!b.anyVertex || y < b.minY) b.minY = y;
        if (b.verticesInQuad == 0 && (!b.anyVertex || x > b.maxFirstX)) b.maxFirstX = x;
        b.anyVertex = true;
        ++b.vertices;
        ++b.verticesInQuad;
    }
};

template <>
struct Entry<gl_entry::glEnd> {
    static void call() {
        Books &b = inside("glEnd");
        FUZZ_CHECK(b.verticesInQuad == 4, "a quad of %d vertices", b.verticesInQuad);
        ++b.ends;
        b.inBegin = false;
    }
};

}  // namespace

}  // namespace recgl

// Names the template from which the macro below takes the body of each GL function. This stands
// outside the namespaces, since the library looks for plain global names, and behind all
// specialisations, since one declared after its first use would be ill-formed. An entry point in
// the list without a specialisation gets the general Entry.
#define GRIDFONT_GL_LAYER recgl::Entry
GRIDFONT_GL_ENTRY_POINTS(GRIDFONT_GL_DEFINE_ENTRY_POINT)
