// Definitions of the GL entry points libgridfont calls (gl_entry_points.h),
// with the exact prototypes of <GL/gl.h>. They live in the test executable,
// which exports them, so the library's undefined gl* symbols bind here.
#include "gltrace.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <type_traits>

#include "gl_entry_points.h"

namespace gltrace {

namespace {

// Constant-initialised, so another translation unit may set them from a
// static initialiser (see no_forwarding.cpp).
bool g_recording = false;
// Read by real() at every call, so a change takes effect from the next gl* call on, even for entry
// points whose real pointer is already cached.
bool g_forwarding = true;
GLint g_unpackAlignment = 4;  // tracked from glPixelStorei to size uploads
// The counter runs on across clear() and scopes, so a later trace does not meet the names of an
// earlier one again.
GLuint g_nextName = 1;        // names handed out while not forwarding
bool g_failNextUpload = false;
GLenum g_injectedError = GL_NO_ERROR;  // answered by the next glGetError

// A function-local static, like answers() below: it is built on first use, so it can be reached
// from a static initialiser of another translation unit whatever the initialisation order.
std::vector<Call> &store() {
    static std::vector<Call> calls;
    return calls;
}

// Presets by GL name. glGetIntegerv and glIsEnabled share the map, the latter looking at the first
// value alone, and both consult it only when real() gives them no function.
std::map<GLenum, std::vector<GLint>> &answers() {
    static std::map<GLenum, std::vector<GLint>> a;
    return a;
}

// libGL is opened on first use only: an executable that never forwards
// never loads it.
void *libGL() {
    // The open is tried once: after a failed dlopen the handle stays null for the rest of the run.
    // RTLD_LOCAL keeps libGL's symbols out of the global scope, where their names would meet the
    // ones this executable defines.
    static void *handle = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// dlsym on the libGL handle searches that library and its dependencies, not the executable. A
// global search could find the tracer's own function of the same name, which would then forward to
// itself without end.
void *lookup(const char *name) {
    void *h = libGL();
    return h ? dlsym(h, name) : nullptr;
}

// The real entry point while forwarding is on, else null. One cached
// pointer per entry point, resolved on first forwarding.
template <class E>
typename E::Pointer real() {
    static typename E::Pointer cache = nullptr;
    // Tested before the lookup, so that libGL stays unopened while forwarding is off, and before
    // the cache, so that a pointer found earlier is not used then either.
    if (!g_forwarding) return nullptr;
    // A failed lookup leaves the cache null and is tried again at the next call. Callers treat
    // null like forwarding off and make up their own answer.
    if (!cache) cache = reinterpret_cast<typename E::Pointer>(lookup(E::name));
    return cache;
}

// Appends without looking at g_recording. The entry points must test that flag first, which is
// what keeps them off the heap while recording is off. Those with more to store take
// store().back() right afterwards.
void record(const char *name, std::initializer_list<double> args) {
    Call c;
    c.name = name;
    c.args.assign(args.begin(), args.end());
    store().push_back(std::move(c));
}

// Records a call together with the values it handed back.
template <class T>
void recordWithResults(const char *name, std::initializer_list<double> args, const T *results, int count) {
    record(name, args);
    // Call this after the query has filled the array. A null pointer, or a count of zero or less,
    // leaves results empty.
    if (results)
        for (int i = 0; i < count; ++i) store().back().results.push_back(results[i]);
}

std::uint64_t fnv1a(const unsigned char *p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Components per pixel of a client format. 0 marks a format that is not sized here, which
// uploadSize() turns into -1.
int componentsOf(GLenum format) {
    switch (format) {
        case GL_RGBA: case GL_BGRA: return 4;
        case GL_RGB: case GL_BGR: return 3;
        case GL_LUMINANCE_ALPHA: case GL_RG: return 2;
        case GL_ALPHA: case GL_LUMINANCE: case GL_RED: case GL_GREEN: case GL_BLUE:
        case GL_INTENSITY: case GL_DEPTH_COMPONENT: case GL_STENCIL_INDEX:
            return 1;
        default: return 0;
    }
}

// Bytes glTexImage2D reads from `pixels`, or -1 when not sized here.
long long uploadSize(GLsizei width, GLsizei height, GLenum format, GLenum type) {
    const int comps = componentsOf(format);
    // With GL_UNSIGNED_BYTE a component is one byte, so comps doubles as the bytes per pixel
    // below. Another type would need its own width.
    if (comps == 0 || type != GL_UNSIGNED_BYTE) return -1;
    // Sizes outside this range give -1, so the glTexImage2D entry copies nothing for them. The
    // largest size let through, 16384 x 16384 with 4 components, comes to 1 GiB.
    if (width < 0 || height < 0 || width > 16384 || height > 16384) return -1;
    if (width == 0 || height == 0) return 0;
    const long long row = static_cast<long long>(width) * comps;
    const long long align = (g_unpackAlignment == 1 || g_unpackAlignment == 2 ||
                             g_unpackAlignment == 4 || g_unpackAlignment == 8)
                                ? g_unpackAlignment
                                : 4;
    // Rounds the row up to a multiple of the alignment. GL_LUMINANCE 5 wide with alignment 4: row
    // is 5, and (5 + 3) / 4 * 4 gives a stride of 8.
    const long long stride = (row + align - 1) / align * align;
    // The last row counts without its padding, since the caller's buffer may end at the last pixel
    // and copying further would read past it. For that 5 wide image, 3 rows high: 8 * 2 + 5 = 21.
    return stride * (height - 1) + row;
}

struct EnumName {
    GLenum value;
    const char *name;
};

// enumName() searches from the top and the first match wins, so a value shared by several GL enums
// shows under one name. A name added here changes the text of Call::line(), and so what tests
// compare against.
const EnumName kEnums[] = {
    {GL_TEXTURE_2D, "GL_TEXTURE_2D"},
    {GL_UNPACK_ALIGNMENT, "GL_UNPACK_ALIGNMENT"},
    {GL_TEXTURE_WRAP_S, "GL_TEXTURE_WRAP_S"},
    {GL_TEXTURE_WRAP_T, "GL_TEXTURE_WRAP_T"},
    {GL_TEXTURE_MAG_FILTER, "GL_TEXTURE_MAG_FILTER"},
    {GL_TEXTURE_MIN_FILTER, "GL_TEXTURE_MIN_FILTER"},
    {GL_REPEAT, "GL_REPEAT"},
    {GL_CLAMP, "GL_CLAMP"},
    {GL_LINEAR, "GL_LINEAR"},
    {GL_NEAREST, "GL_NEAREST"},
    {GL_TEXTURE_ENV, "GL_TEXTURE_ENV"},
    {GL_TEXTURE_ENV_MODE, "GL_TEXTURE_ENV_MODE"},
    {GL_MODULATE, "GL_MODULATE"},
    {GL_REPLACE, "GL_REPLACE"},
    {GL_DECAL, "GL_DECAL"},
    {GL_RGBA, "GL_RGBA"},
    {GL_RGB, "GL_RGB"},
    {GL_ALPHA, "GL_ALPHA"},
    {GL_LUMINANCE, "GL_LUMINANCE"},
    {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE"},
    {GL_VIEWPORT, "GL_VIEWPORT"},
    {GL_SCISSOR_BOX, "GL_SCISSOR_BOX"},
    {GL_POLYGON_MODE, "GL_POLYGON_MODE"},
    {GL_MATRIX_MODE, "GL_MATRIX_MODE"},
    {GL_BLEND_SRC, "GL_BLEND_SRC"},
    {GL_BLEND_DST, "GL_BLEND_DST"},
    {GL_TEXTURE_BINDING_2D, "GL_TEXTURE_BINDING_2D"},
    {GL_BLEND, "GL_BLEND"},
    {GL_SCISSOR_TEST, "GL_SCISSOR_TEST"},
    {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
    {GL_LIGHTING, "GL_LIGHTING"},
    {GL_CULL_FACE, "GL_CULL_FACE"},
    {GL_FRONT, "GL_FRONT"},
    {GL_BACK, "GL_BACK"},
    {GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK"},
    {GL_FILL, "GL_FILL"},
    {GL_LINE, "GL_LINE"},
    {GL_POINT, "GL_POINT"},
    {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
    {GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA"},
    {GL_PROJECTION, "GL_PROJECTION"},
    {GL_MODELVIEW, "GL_MODELVIEW"},
    {GL_TEXTURE, "GL_TEXTURE"},
    {GL_QUADS, "GL_QUADS"},
    {GL_INT, "GL_INT"},
    {GL_FLOAT, "GL_FLOAT"},
    {GL_VERTEX_ARRAY, "GL_VERTEX_ARRAY"},
    {GL_TEXTURE_COORD_ARRAY, "GL_TEXTURE_COORD_ARRAY"},
    {GL_COLOR_ARRAY, "GL_COLOR_ARRAY"},
    {GL_NORMAL_ARRAY, "GL_NORMAL_ARRAY"},
    {GL_INDEX_ARRAY, "GL_INDEX_ARRAY"},
    {GL_EDGE_FLAG_ARRAY, "GL_EDGE_FLAG_ARRAY"},
    {GL_SECONDARY_COLOR_ARRAY, "GL_SECONDARY_COLOR_ARRAY"},
    {GL_FOG_COORD_ARRAY, "GL_FOG_COORD_ARRAY"},
    {GL_TEXTURE0, "GL_TEXTURE0"},
    {GL_VERSION, "GL_VERSION"},
    {GL_STENCIL_TEST, "GL_STENCIL_TEST"},
    {GL_COLOR_LOGIC_OP, "GL_COLOR_LOGIC_OP"},
    {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
    {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
    {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
    {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
};

// Which argument positions of each function hold enums.
std::vector<int> enumArgs(const std::string &fn) {
// Turns each row of the entry point list into one map entry, from function name to the positions,
// counted from 0, in its enums column. A function added to that list is thus covered here without
// further work.
#define GLTRACE_ENUM_ARGS(result, name, params, args, enums) {#name, {GRIDFONT_GL_UNPACK enums}},
    static const std::map<std::string, std::vector<int>> kArgs = {GRIDFONT_GL_ENTRY_POINTS(GLTRACE_ENUM_ARGS)};
#undef GLTRACE_ENUM_ARGS
    const auto it = kArgs.find(fn);
    // An unknown name gives an empty list, and Call::line() then prints its arguments as plain
    // numbers.
    return it == kArgs.end() ? std::vector<int>() : it->second;
}

// Whole numbers below 1e15 in size print without point or exponent. The rest get up to nine
// significant digits, enough to tell two different GLfloat values apart: 0.125 prints as 0.125,
// while 0.1f, widened to double, prints as 0.100000001.
std::string number(double v) {
    char buf[40];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

void writeList(std::ostream &os, const std::vector<double> &v) {
    os << '{';
    for (std::size_t i = 0; i < v.size(); ++i) os << (i ? ", " : "") << number(v[i]);
    os << '}';
}

}  // namespace

std::string enumName(double value) {
    // The range is checked before the cast, because converting a negative or too large double to
    // GLenum is undefined.
    if (value >= 0 && value == std::floor(value) && value <= 0xFFFFFFFF) {
        const GLenum e = static_cast<GLenum>(value);
        for (const EnumName &n : kEnums)
            if (n.value == e) return n.name;
    }
    // Whole numbers without a name print in hex with at least four digits: 1 gives 0x0001, and -1,
    // widened to 64 bits, gives sixteen digits. Fractions, infinities and values from 1e15 up go
    // to number().
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%04llX", static_cast<long long>(value));
        return buf;
    }
    return number(value);
}

std::string Call::line() const {
    const std::vector<int> enums = enumArgs(name);
    std::ostringstream os;
    os << name << '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool isEnum = false;
        for (int e : enums) isEnum = isEnum || static_cast<std::size_t>(e) == i;
        // glPixelStorei and integer glTexParameteri values that are not enums
        // (a count, a level) still print as numbers: enumName falls back.
        if (isEnum && !(name == "glPixelStorei" && i == 1))
            os << (i ? ", " : "") << enumName(args[i]);
        else
            os << (i ? ", " : "") << number(args[i]);
    }
    // The pixel pointer is not among args, so it is added here as the last argument. An upload
    // that was not sized prints as <-1 bytes>.
    if (name == "glTexImage2D") {
        os << ", ";
        if (nullData)
            os << "NULL";
        else
            os << '<' << byteCount << " bytes>";
    }
    os << ')';
    return os.str();
}

std::ostream &operator<<(std::ostream &os, const Call &call) {
    // Results and digest are added here and not in line(), so lines() can be compared without
    // regard to what the queries answered.
    os << call.line();
    if (!call.results.empty()) {
        os << " -> ";
        writeList(os, call.results);
    }
    // The digest is padded to 16 digits. It stays all zeros for an upload whose bytes were not
    // copied.
    if (call.name == "glTexImage2D" && !call.nullData) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " digest %016llx", static_cast<unsigned long long>(call.digest));
        os << buf;
    }
    return os;
}

void setRecording(bool on) { g_recording = on; }
bool recording() { return g_recording; }
void setForwarding(bool on) { g_forwarding = on; }
bool forwarding() { return g_forwarding; }

// This is the live list, not a copy: a later recorded call may move its elements and clear()
// removes them, so take callsOf() for entries that must outlast either.
const std::vector<Call> &calls() { return store(); }
// Empties the trace alone. Presets, a pending injected error, the unpack alignment and the tracked
// client arrays all stay as they are.
void clear() { store().clear(); }

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Call &c : store()) out.push_back(c.name);
    return out;
}

std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const Call &c : store()) out.push_back(c.line());
    return out;
}

std::vector<Call> callsOf(const std::string &name) {
    std::vector<Call> out;
    for (const Call &c : store())
        if (c.name == name) out.push_back(c);
    return out;
}

std::size_t countOf(const std::string &name) {
    std::size_t n = 0;
    for (const Call &c : store()) n += c.name == name;
    return n;
}

std::string format(const std::vector<Call> &list) {
    std::ostringstream os;
    if (list.empty()) os << "  (no GL calls)\n";
    for (std::size_t i = 0; i < list.size(); ++i) os << "  #" << i << ' ' << list[i] << '\n';
    return os.str();
}

std::string format() { return format(store()); }

void setAnswer(GLenum pname, std::initializer_list<GLint> values) {
    answers()[pname] = std::vector<GLint>(values);
}
void setAnswer(GLenum pname, const std::vector<GLint> &values) { answers()[pname] = values; }
void clearAnswers() { answers().clear(); }

// The glGetIntegerv and glGetFloatv entries also record this many results. A name that returns
// more needs a case here, or the trace shows just its first value.
int valueCount(GLenum pname) {
    switch (pname) {
        case GL_VIEWPORT: case GL_SCISSOR_BOX: case GL_COLOR_WRITEMASK:
        case GL_COLOR_CLEAR_VALUE: case GL_CURRENT_COLOR: case GL_BLEND_COLOR:
            return 4;
        case GL_POLYGON_MODE: case GL_DEPTH_RANGE: case GL_MAX_VIEWPORT_DIMS:
            return 2;
        default:
            return 1;
    }
}

void failNextUpload() {
    // The two settings are used up separately, this one by the upload and the error by glGetError.
    // The error is pending from now on, so a glGetError made before the upload already takes it.
    g_failNextUpload = true;
    g_injectedError = GL_OUT_OF_MEMORY;
}
// There is one slot, not a queue: a second error replaces one not yet fetched, and GL_NO_ERROR
// withdraws it.
void raiseError(GLenum error) { g_injectedError = error; }

// Opens libGL if that has not been tried yet, even with forwarding off, and takes one function as
// the sign for the rest.
bool realGLAvailable() { return lookup("glGetIntegerv") != nullptr; }

// The initialisers save both switches before the body changes them. Switches nest, but the trace
// does not: a Scope opened inside another also drops the calls the outer one has recorded.
Scope::Scope(bool forward) : wasRecording_(g_recording), wasForwarding_(g_forwarding) {
    clear();
    g_recording = true;
    g_forwarding = forward;
}
Scope::~Scope() {
    g_recording = wasRecording_;
    g_forwarding = wasForwarding_;
}

// Leaves the trace alone, so that recording goes on behind the earlier calls after the pause.
// Forwarding goes on even inside a Scope(false).
Paused::Paused() : wasRecording_(g_recording), wasForwarding_(g_forwarding) {
    g_recording = false;
    g_forwarding = true;
}
Paused::~Paused() {
    g_recording = wasRecording_;
    g_forwarding = wasForwarding_;
}

// ---- The entry points ------------------------------------------------------

namespace {

// What an entry point does unless it has a specialisation below: it records
// its arguments, then calls the real function.
template <class E>
struct Entry {
    template <class... A>
    static typename E::Result call(A... a) {
        static_assert((std::is_arithmetic<A>::value && ...),
                      "an entry point with pointer arguments needs an Entry specialisation");
        // GLint, GLenum and GLfloat values fit a double exactly, so nothing is rounded in args.
        if (g_recording) record(E::name, {static_cast<double>(a)...});
        if (auto f = real<E>()) return f(a...);
        // Without a real function the result is value-initialised, which means zero for a number.
        // For a void entry point this is void(), which a void function may return.
        return typename E::Result();
    }
};

template <>
struct Entry<gl_entry::glGenTextures> {
    static void call(GLsizei n, GLuint *textures) {
        // The names exist only after this step, so the call is recorded last, unlike in the
        // general Entry.
        if (auto f = real<gl_entry::glGenTextures>()) {
            f(n, textures);
        } else if (textures) {
            for (GLsizei i = 0; i < n; ++i) textures[i] = g_nextName++;
        }
        if (g_recording) recordWithResults("glGenTextures", {double(n)}, textures, n);
    }
};

template <>
struct Entry<gl_entry::glPixelStorei> {
    static void call(GLenum pname, GLint param) {
        if (g_recording) record("glPixelStorei", {double(pname), double(param)});
        // Tracked with recording off as well, because an upload recorded later is sized with the
        // alignment then in force.
        if (pname == GL_UNPACK_ALIGNMENT) g_unpackAlignment = param;
        if (auto f = real<gl_entry::glPixelStorei>()) f(pname, param);
    }
};

template <>
struct Entry<gl_entry::glTexImage2D> {
    static void call(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                     GLint border, GLenum format, GLenum type, const GLvoid *pixels) {
        if (g_recording) {
            record("glTexImage2D", {double(target), double(level), double(internalformat), double(width),
                                    double(height), double(border), double(format), double(type)});
            // The reference stays valid because nothing else is recorded before the end of this
            // block.
            Call &c = store().back();
            c.nullData = pixels == nullptr;
            c.byteCount = pixels ? uploadSize(width, height, format, type) : 0;
            // The bytes are copied now, as the caller may free or reuse them once the call
            // returns. Nothing is copied for -1 (not sized) or 0 (null pointer or empty image).
            if (c.byteCount > 0) {
                const auto *p = static_cast<const unsigned char *>(pixels);
                c.bytes.assign(p, p + c.byteCount);
                c.digest = fnv1a(p, static_cast<std::size_t>(c.byteCount));
            }
        }
        // Outside the recording block, so the flag is used up by one upload even with recording
        // off, and after it, so the failing upload still shows in the trace.
        if (g_failNextUpload) {
            g_failNextUpload = false;
            return;
        }
        if (auto f = real<gl_entry::glTexImage2D>())
            f(target, level, internalformat, width, height, border, format, type, pixels);
    }
};

template <>
struct Entry<gl_entry::glDeleteTextures> {
    static void call(GLsizei n, const GLuint *textures) {
        if (g_recording) {
            record("glDeleteTextures", {double(n)});
            // The names follow n in args: deleting textures 5 and 7 records {2, 5, 7}.
            if (textures)
                for (GLsizei i = 0; i < n; ++i) store().back().args.push_back(textures[i]);
        }
        if (auto f = real<gl_entry::glDeleteTextures>()) f(n, textures);
    }
};

template <>
struct Entry<gl_entry::glGetError> {
    static GLenum call() {
        GLenum e = GL_NO_ERROR;
        // The real GL is not asked in this case, so an error pending there stays for the following
        // call.
        if (g_injectedError != GL_NO_ERROR) {
            e = g_injectedError;
            g_injectedError = GL_NO_ERROR;
        } else if (auto f = real<gl_entry::glGetError>()) {
            e = f();
        }
        if (g_recording) recordWithResults("glGetError", {}, &e, 1);
        return e;
    }
};

template <>
struct Entry<gl_entry::glGetIntegerv> {
    static void call(GLenum pname, GLint *params) {
        const int n = valueCount(pname);
        if (auto f = real<gl_entry::glGetIntegerv>()) {
            f(pname, params);
        } else if (params) {
            const auto it = answers().find(pname);
            const std::size_t given = it == answers().end() ? 0 : it->second.size();
            // Writes the longer of the preset and valueCount(), padding with 0: a GL_VIEWPORT
            // preset of {5, 6} gives 5, 6, 0, 0. A longer preset is written in full, so params
            // must have room for it, though only n values are recorded.
            const std::size_t count = given > static_cast<std::size_t>(n) ? given : static_cast<std::size_t>(n);
            for (std::size_t i = 0; i < count; ++i) params[i] = i < given ? it->second[i] : 0;
        }
        if (g_recording) recordWithResults("glGetIntegerv", {double(pname)}, params, n);
    }
};

template <>
struct Entry<gl_entry::glGetFloatv> {
    static void call(GLenum pname, GLfloat *params) {
        const int n = valueCount(pname);
        if (auto f = real<gl_entry::glGetFloatv>()) {
            f(pname, params);
        } else if (params) {
            // Zeros whatever setAnswer() holds, since this query does not read the presets.
            for (int i = 0; i < n; ++i) params[i] = 0.0f;
        }
        if (g_recording) recordWithResults("glGetFloatv", {double(pname)}, params, n);
    }
};

template <>
struct Entry<gl_entry::glIsEnabled> {
    static GLboolean call(GLenum cap) {
        GLboolean r = GL_FALSE;
        if (auto f = real<gl_entry::glIsEnabled>()) {
            r = f(cap);
        } else {
            const auto it = answers().find(cap);
            // A missing or empty preset counts as disabled.
            r = (it != answers().end() && !it->second.empty() && it->second[0] != 0) ? GL_TRUE : GL_FALSE;
        }
        if (g_recording) recordWithResults("glIsEnabled", {double(cap)}, &r, 1);
        return r;
    }
};

// ---- Vertex arrays: the client state the library sets, so that a draw's
// vertices can be recorded.

using ArrayPointer = GlArrayPointer;

// A mirror of the client array state, read by glDrawArrays. The entries below keep it current with
// recording off too, so a scope opened after the arrays were set still sees them. It holds
// addresses, not vertex data, which is read at the draw.
struct ClientArrays {
    bool vertex = false, texCoord = false, colour = false;
    ArrayPointer vertexArray, texCoordArray, colourArray;
    GLenum clientActive = GL_TEXTURE0;
};

ClientArrays g_client;
// GL's client attribute stack is 16 deep; a fixed array, so that the
// tracer allocates nothing where tests count the library's heap calls.
ClientArrays g_clientStack[16];
// The number of saved states: a push writes at this index, a pop reads the one below it.
int g_clientDepth = 0;
// Starts as opaque white, GL's initial colour.
GLfloat g_currentColour[4] = {1, 1, 1, 1};

// Component k of element i of an array, as a double.
double element(const ArrayPointer &a, GLint i, int k) {
    // A further type needs both its width here and a case in the switch below.
    const int width = a.type == GL_DOUBLE ? 8 : a.type == GL_SHORT ? 2 : 4;
    // As in GL, a stride of 0 means tightly packed. For GL_INT pairs that is 2 * 4 = 8 bytes, so
    // component 1 of element 3 lies at 3 * 8 + 4 = 28.
    const GLsizei stride = a.stride != 0 ? a.stride : a.size * width;
    const auto *p = static_cast<const unsigned char *>(a.pointer) + static_cast<std::ptrdiff_t>(i) * stride + k * width;
    switch (a.type) {
        case GL_INT: { GLint v; std::memcpy(&v, p, sizeof v); return v; }
        case GL_SHORT: { GLshort v; std::memcpy(&v, p, sizeof v); return v; }
        case GL_DOUBLE: { GLdouble v; std::memcpy(&v, p, sizeof v); return v; }
        default: { GLfloat v; std::memcpy(&v, p, sizeof v); return v; }
    }
}

template <>
struct Entry<gl_entry::glColor4fv> {
    static void call(const GLfloat *v) {
        if (g_recording) {
            if (v)
                record("glColor4fv", {double(v[0]), double(v[1]), double(v[2]), double(v[3])});
            else
                record("glColor4fv", {});
        }
        if (!v) return;  // real GL would fault on it; the trace shows it instead
        // Kept with recording off too, for draws recorded later.
        std::memcpy(g_currentColour, v, sizeof g_currentColour);
        if (auto f = real<gl_entry::glColor4fv>()) f(v);
    }
};

template <class E, ArrayPointer ClientArrays::*Member>
struct PointerEntry {
    static void call(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
        // The address is left out of args. It can differ from run to run, which would make lines()
        // useless for comparison.
        if (g_recording) record(E::name, {double(size), double(type), double(stride)});
        (g_client.*Member) = ArrayPointer{size, type, stride, pointer};
        if (auto f = real<E>()) f(size, type, stride, pointer);
    }
};
template <>
struct Entry<gl_entry::glVertexPointer> : PointerEntry<gl_entry::glVertexPointer, &ClientArrays::vertexArray> {};
template <>
struct Entry<gl_entry::glTexCoordPointer> : PointerEntry<gl_entry::glTexCoordPointer, &ClientArrays::texCoordArray> {};
template <>
struct Entry<gl_entry::glColorPointer> : PointerEntry<gl_entry::glColorPointer, &ClientArrays::colourArray> {};

// Null means the array is not tracked: the caller then changes no flag but still records and
// forwards. Texture coordinates count for unit 0 alone, so enabling them while GL_TEXTURE1 is
// active leaves texCoord unchanged.
bool *clientFlag(GLenum array) {
    switch (array) {
        case GL_VERTEX_ARRAY: return &g_client.vertex;
        case GL_TEXTURE_COORD_ARRAY: return g_client.clientActive == GL_TEXTURE0 ? &g_client.texCoord : nullptr;
        case GL_COLOR_ARRAY: return &g_client.colour;
        default: return nullptr;
    }
}

template <class E, bool On>
struct ClientStateEntry {
    static void call(GLenum array) {
        if (g_recording) record(E::name, {double(array)});
        if (bool *flag = clientFlag(array)) *flag = On;
        if (auto f = real<E>()) f(array);
    }
};
template <>
struct Entry<gl_entry::glEnableClientState> : ClientStateEntry<gl_entry::glEnableClientState, true> {};
template <>
struct Entry<gl_entry::glDisableClientState> : ClientStateEntry<gl_entry::glDisableClientState, false> {};

template <>
struct Entry<gl_entry::glClientActiveTexture> {
    static void call(GLenum texture) {
        if (g_recording) record("glClientActiveTexture", {double(texture)});
        g_client.clientActive = texture;
        if (auto f = real<gl_entry::glClientActiveTexture>()) f(texture);
    }
};

template <>
struct Entry<gl_entry::glPushClientAttrib> {
    static void call(GLbitfield mask) {
        if (g_recording) record("glPushClientAttrib", {double(mask)});
        // The whole mirror is saved by value. A push beyond 16 levels is dropped, which keeps the
        // index inside the array.
        if (g_clientDepth < 16) g_clientStack[g_clientDepth++] = g_client;
        if (auto f = real<gl_entry::glPushClientAttrib>()) f(mask);
    }
};

template <>
struct Entry<gl_entry::glPopClientAttrib> {
    static void call() {
        if (g_recording) record("glPopClientAttrib", {});
        // A pop with nothing saved leaves the mirror unchanged.
        if (g_clientDepth > 0) g_client = g_clientStack[--g_clientDepth];
        if (auto f = real<gl_entry::glPopClientAttrib>()) f();
    }
};

template <>
struct Entry<gl_entry::glDrawArrays> {
    static void call(GLenum mode, GLint first, GLsizei count) {
        if (g_recording) {
            record("glDrawArrays", {double(mode), double(first), double(count)});
            Call &c = store().back();
            // With the vertex array off or null there is nothing to read, and vertices stays
            // empty.
            if (g_client.vertex && g_client.vertexArray.pointer != nullptr) {
                // Reads the caller's memory, so the enabled arrays must cover all these elements:
                // first 4 and count 4 reads elements 4 to 7.
                for (GLint i = first; i < first + count; ++i) {
                    // Zero-initialised, so u and v are 0 where no texture coordinates are in
                    // force.
                    Call::Vertex v{};
                    v.x = element(g_client.vertexArray, i, 0);
                    v.y = element(g_client.vertexArray, i, 1);
                    if (g_client.texCoord && g_client.texCoordArray.pointer != nullptr) {
                        v.u = static_cast<float>(element(g_client.texCoordArray, i, 0));
                        v.v = static_cast<float>(element(g_client.texCoordArray, i, 1));
                    }
                    for (int k = 0; k < 4; ++k)
                        v.rgba[k] = g_client.colour && g_client.colourArray.pointer != nullptr
                                        ? static_cast<float>(element(g_client.colourArray, i, k))
                                        : g_currentColour[k];
                    c.vertices.push_back(v);
                }
            }
        }
        if (auto f = real<gl_entry::glDrawArrays>()) f(mode, first, count);
    }
};

// Queries with an array to fill: recorded with what they handed back.
template <>
struct Entry<gl_entry::glGetTexEnviv> {
    static void call(GLenum target, GLenum pname, GLint *params) {
        if (auto f = real<gl_entry::glGetTexEnviv>()) f(target, pname, params);
        if (g_recording) recordWithResults("glGetTexEnviv", {double(target), double(pname)}, params, 1);
    }
};

template <>
struct Entry<gl_entry::glGetVertexAttribiv> {
    static void call(GLuint index, GLenum pname, GLint *params) {
        if (auto f = real<gl_entry::glGetVertexAttribiv>()) f(index, pname, params);
        if (g_recording) recordWithResults("glGetVertexAttribiv", {double(index), double(pname)}, params, 1);
    }
};

template <>
struct Entry<gl_entry::glGetString> {
    static const GLubyte *call(GLenum name) {
        const GLubyte *s = nullptr;
        // Without a real function the answer stays null. The text is not recorded, only the name
        // asked for.
        if (auto f = real<gl_entry::glGetString>()) s = f(name);
        if (g_recording) record("glGetString", {double(name)});
        return s;
    }
};

}  // namespace

}  // namespace gltrace

// Names the template that the generated gl* functions go through. The expansion must stay below
// all specialisations, since using Entry for a function before its specialisation is declared is
// ill-formed, and at global scope, where the library looks for the symbols.
#define GRIDFONT_GL_LAYER gltrace::Entry
GRIDFONT_GL_ENTRY_POINTS(GRIDFONT_GL_DEFINE_ENTRY_POINT)
