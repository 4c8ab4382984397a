/*
 * Reads, sets and compares OpenGL state for the tests. One table of queries drives the reading: a
 * snapshot holds one entry per table row, in table order, and both the lookup by name and the
 * comparison of two snapshots rely on that order. The narrower HostState is filled from such a
 * snapshot and written back with direct GL calls. The public functions that call GL hold a
 * gltrace::Paused while they do so.
 */
#include "host_state.h"

#include <ostream>
#include <sstream>

#include "gltrace.h"

namespace gridfont_support {

namespace {

// Selects the GL getter that ask uses, and is part of the key when valueOf looks a row up.
enum class Kind { Integers, Enabled, Matrix, TexEnv };  // Matrix: any floats

// The count also sets how many floats a Matrix query keeps; Enabled and TexEnv queries give one
// value whatever it says. It must not exceed 16, the size of the buffers in ask.
struct Query {
    const char *name;
    Kind kind;
    GLenum pname;
    int count;  // values of an integer query
};

// Integer state, then the capabilities (the seven of HostState and the
// random states first, then a few drawing must not touch either), the
// matrices and the texture environment.
const Query kQueries[] = {
    {"GL_POLYGON_MODE", Kind::Integers, GL_POLYGON_MODE, 2},
    {"GL_BLEND_SRC", Kind::Integers, GL_BLEND_SRC, 1},
    {"GL_BLEND_DST", Kind::Integers, GL_BLEND_DST, 1},
    {"GL_MATRIX_MODE", Kind::Integers, GL_MATRIX_MODE, 1},
    {"GL_MODELVIEW_STACK_DEPTH", Kind::Integers, GL_MODELVIEW_STACK_DEPTH, 1},
    {"GL_PROJECTION_STACK_DEPTH", Kind::Integers, GL_PROJECTION_STACK_DEPTH, 1},
    {"GL_TEXTURE_STACK_DEPTH", Kind::Integers, GL_TEXTURE_STACK_DEPTH, 1},
    {"GL_VIEWPORT", Kind::Integers, GL_VIEWPORT, 4},
    {"GL_SHADE_MODEL", Kind::Integers, GL_SHADE_MODEL, 1},
    {"GL_DEPTH_FUNC", Kind::Integers, GL_DEPTH_FUNC, 1},
    {"GL_DEPTH_WRITEMASK", Kind::Integers, GL_DEPTH_WRITEMASK, 1},
    {"GL_CULL_FACE_MODE", Kind::Integers, GL_CULL_FACE_MODE, 1},
    {"GL_FRONT_FACE", Kind::Integers, GL_FRONT_FACE, 1},
    {"GL_ALPHA_TEST_FUNC", Kind::Integers, GL_ALPHA_TEST_FUNC, 1},
    {"GL_ALPHA_TEST_REF", Kind::Matrix, GL_ALPHA_TEST_REF, 1},
    {"GL_BLEND_COLOR", Kind::Matrix, GL_BLEND_COLOR, 4},
    {"GL_UNPACK_ALIGNMENT", Kind::Integers, GL_UNPACK_ALIGNMENT, 1},
    {"GL_ACTIVE_TEXTURE", Kind::Integers, GL_ACTIVE_TEXTURE, 1},
    {"GL_TEXTURE_2D", Kind::Enabled, GL_TEXTURE_2D, 1},
    {"GL_DEPTH_TEST", Kind::Enabled, GL_DEPTH_TEST, 1},
    {"GL_LIGHTING", Kind::Enabled, GL_LIGHTING, 1},
    {"GL_SCISSOR_TEST", Kind::Enabled, GL_SCISSOR_TEST, 1},
    {"GL_BLEND", Kind::Enabled, GL_BLEND, 1},
    {"GL_CULL_FACE", Kind::Enabled, GL_CULL_FACE, 1},
    {"GL_ALPHA_TEST", Kind::Enabled, GL_ALPHA_TEST, 1},
    {"GL_STENCIL_TEST", Kind::Enabled, GL_STENCIL_TEST, 1},
    {"GL_FOG", Kind::Enabled, GL_FOG, 1},
    {"GL_COLOR_MATERIAL", Kind::Enabled, GL_COLOR_MATERIAL, 1},
    {"GL_TEXTURE_1D", Kind::Enabled, GL_TEXTURE_1D, 1},
    {"GL_POLYGON_OFFSET_FILL", Kind::Enabled, GL_POLYGON_OFFSET_FILL, 1},
    {"GL_MODELVIEW_MATRIX", Kind::Matrix, GL_MODELVIEW_MATRIX, 16},
    {"GL_PROJECTION_MATRIX", Kind::Matrix, GL_PROJECTION_MATRIX, 16},
    {"GL_TEXTURE_MATRIX", Kind::Matrix, GL_TEXTURE_MATRIX, 16},
    {"GL_TEXTURE_ENV_MODE", Kind::TexEnv, GL_TEXTURE_ENV_MODE, 1},
};

// Every answer is widened to double, which holds each GLint and GLfloat exactly, so snapshots can
// be compared without a tolerance.
std::vector<double> ask(const Query &q) {
    switch (q.kind) {
        case Kind::Integers: {
            // GL writes as many values as the state has, whatever the row's count says, so the
            // buffer must fit the largest state asked for.
            GLint v[16] = {};
            glGetIntegerv(q.pname, v);
            return std::vector<double>(v, v + q.count);
        }
        case Kind::Enabled: return {double(glIsEnabled(q.pname))};
        case Kind::Matrix: {
            GLfloat m[16] = {};
            glGetFloatv(q.pname, m);
            return std::vector<double>(m, m + q.count);
        }
        case Kind::TexEnv: {
            GLint env = 0;
            glGetTexEnviv(GL_TEXTURE_ENV, q.pname, &env);
            return {double(env)};
        }
    }
    return {};
}

// The value of the query for `pname` (of kind `kind`) in a snapshot taken
// with kQueries.
const std::vector<double> &valueOf(const HostSnapshot &s, Kind kind, GLenum pname) {
    // The index found in the table is used directly in the snapshot, so reordering either one
    // alone would return the wrong values. The second bound covers a snapshot shorter than the
    // table.
    for (std::size_t i = 0; i < sizeof kQueries / sizeof kQueries[0] && i < s.size(); ++i)
        if (kQueries[i].kind == kind && kQueries[i].pname == pname) return s[i].v;
    // Four zeros, because readHostState indexes up to element 3 for the viewport. It is static so
    // that the returned reference outlives the call.
    static const std::vector<double> kNone(4, 0.0);
    return kNone;
}

// The capabilities HostState keeps.
const GLenum kHostCaps[] = {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHTING, GL_SCISSOR_TEST, GL_BLEND, GL_CULL_FACE};

// Enums by name, everything else as a number.
std::string describe(const std::vector<double> &v) {
    std::ostringstream os;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string name = gltrace::enumName(v[i]);
        os << (i ? " " : "");
        // Only the start of the name is tested: a name beginning with 0x counts as no name, and
        // the value is printed as a plain number.
        if (name.rfind("0x", 0) == 0) {
            os << v[i];
        } else {
            os << name;
        }
    }
    return os.str();
}

void setCap(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

}  // namespace

std::ostream &operator<<(std::ostream &os, const HostState &s) {
    using gltrace::enumName;
    return os << "{polygon " << enumName(s.polygonFront) << "/" << enumName(s.polygonBack) << ", texture2D "
              << s.texture2D << ", depth " << s.depthTest << ", lighting " << s.lighting << ", scissor "
              << s.scissorTest << ", blend " << s.blend << " " << enumName(s.blendSrc) << "/"
              << enumName(s.blendDst) << ", cull face " << s.cullFace << ", matrix " << enumName(s.matrixMode)
              << ", viewport " << s.viewport[0] << "," << s.viewport[1] << " " << s.viewport[2] << "x"
              << s.viewport[3] << "}";
}

void applyHostState(const HostState &s) {
    gltrace::Paused p;
    glPolygonMode(GL_FRONT, static_cast<GLenum>(s.polygonFront));
    glPolygonMode(GL_BACK, static_cast<GLenum>(s.polygonBack));
    // capabilityIn takes a mutable HostState and returns a pointer into it, so the const argument
    // is copied first.
    HostState copy = s;
    // The pointer is used without a null check, so each entry of kHostCaps needs a case in
    // capabilityIn. A capability added to the list alone would dereference null here.
    for (GLenum cap : kHostCaps) setCap(cap, *capabilityIn(copy, cap));
    glBlendFunc(static_cast<GLenum>(s.blendSrc), static_cast<GLenum>(s.blendDst));
    glMatrixMode(static_cast<GLenum>(s.matrixMode));
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
}

HostState readHostState() {
    // One snapshot serves all fields. It has to stay alive through the function, since valueOf
    // returns references into it.
    const HostSnapshot snapshot = snapshotHostState();
    auto integer = [&](GLenum pname, size_t i = 0) {
        // The index must stay below the count of the row in kQueries: 2 for the polygon mode, 4
        // for the viewport.
        return static_cast<GLint>(valueOf(snapshot, Kind::Integers, pname)[i]);
    };
    HostState s;
    s.polygonFront = integer(GL_POLYGON_MODE, 0);
    s.polygonBack = integer(GL_POLYGON_MODE, 1);
    for (GLenum cap : kHostCaps) *capabilityIn(s, cap) = valueOf(snapshot, Kind::Enabled, cap)[0] != 0;
    s.blendSrc = integer(GL_BLEND_SRC);
    s.blendDst = integer(GL_BLEND_DST);
    s.matrixMode = integer(GL_MATRIX_MODE);
    for (size_t i = 0; i < 4; ++i) s.viewport[i] = integer(GL_VIEWPORT, i);
    return s;
}

HostSnapshot snapshotHostState() {
    gltrace::Paused quiet;
    HostSnapshot s;
    // Appending in table order is what lets valueOf and differences match entries by position.
    for (const Query &q : kQueries) s.push_back({q.name, ask(q)});
    return s;
}

std::string differences(const HostSnapshot &before, const HostSnapshot &after) {
    std::ostringstream os;
    // Entries are paired by position, not by name, so both snapshots must come from the same
    // table; the surplus of a longer one is ignored.
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].v != after[i].v)
            os << "  " << before[i].name << ": " << describe(before[i].v) << " -> " << describe(after[i].v) << "\n";
    }
    return os.str();
}

void resetMatrixStacks() {
    gltrace::Paused quiet;
    const struct {
        GLenum mode, depth;
    } stacks[] = {{GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH},
                  {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH},
                  {GL_TEXTURE, GL_TEXTURE_STACK_DEPTH}};
    for (const auto &s : stacks) {
        // The mode comes first because glPopMatrix and glLoadIdentity act on the stack of the
        // current matrix mode.
        glMatrixMode(s.mode);
        // Starting at 1 means that nothing is popped if the query leaves the variable untouched.
        GLint depth = 1;
        glGetIntegerv(s.depth, &depth);
        // Stops at one level, as popping the last matrix is a GL stack underflow error. A depth of
        // 3 is popped twice.
        for (; depth > 1; --depth) glPopMatrix();
        // Loaded after the pops, since each pop uncovers an older matrix.
        glLoadIdentity();
    }
    // The loop ends in texture mode, so the mode has to be set once more.
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace gridfont_support
