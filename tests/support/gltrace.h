// The GL call tracer. The test executables define the GL 1.1 entry points
// that libgridfont uses (see gltrace.cpp); the library binds to them as it
// would to a host's libGL. Each call can be recorded and, independently,
// forwarded to the real function in libGL.so.1.
//
// Defaults: recording off, forwarding on, so test code that calls gl*
// outside a recording scope simply reaches the real GL. Executables built
// without a GL context start with forwarding off and never load libGL.
//
// With recording off the tracer allocates nothing. With forwarding off the
// queries answer from presets (setAnswer), 0 / GL_FALSE by default, and
// glGenTextures hands out names 1, 2, 3, ...
#ifndef GRIDFONT_SUPPORT_GLTRACE_H
#define GRIDFONT_SUPPORT_GLTRACE_H

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace gltrace {

struct Call {
    std::string name;              // "glTexParameteri"
    std::vector<double> args;      // integer, enum and float arguments in order
    std::vector<double> results;   // glGetIntegerv / glIsEnabled answers, glGenTextures names
    // glTexImage2D only: the pixel bytes GL reads (row padding of the unpack
    // alignment included), their count (-1 when the format, type or size is
    // one the tracer does not size, or 0 for a null pointer) and an FNV-1a
    // digest of them.
    std::vector<unsigned char> bytes;
    long long byteCount = 0;
    std::uint64_t digest = 0;
    bool nullData = false;
    // glDrawArrays only: every vertex drawn, read from the arrays in force
    // (the current colour where the colour array is off).
    struct Vertex {
        double x, y;
        float u, v;
        float rgba[4];
    };
    std::vector<Vertex> vertices;

    // "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT)": the call
    // with its arguments, enums by name, without results.
    std::string line() const;
};

std::ostream &operator<<(std::ostream &os, const Call &call);  // line() plus results

// Switches. Both may be flipped at any time.
void setRecording(bool on);
bool recording();
void setForwarding(bool on);
bool forwarding();

// The recorded calls, oldest first.
const std::vector<Call> &calls();
void clear();
std::vector<std::string> names();
std::vector<std::string> lines();   // line() of every call
std::vector<Call> callsOf(const std::string &name);
std::size_t countOf(const std::string &name);
std::string format();                                  // one call per line, with results
std::string format(const std::vector<Call> &calls);

// Answers for glGetIntegerv(pname) and glIsEnabled(pname) (nonzero first
// value = GL_TRUE) while forwarding is off. Unset names answer 0.
void setAnswer(GLenum pname, std::initializer_list<GLint> values);
void setAnswer(GLenum pname, const std::vector<GLint> &values);
void clearAnswers();

// Makes the next glTexImage2D fail as GL does when it runs out of memory:
// the call is recorded but not forwarded, and the next glGetError answers
// GL_OUT_OF_MEMORY.
void failNextUpload();
// An error flag as if raised by an earlier call: the next glGetError
// answers `error` before asking the real GL.
void raiseError(GLenum error);

// Number of values glGetIntegerv writes for pname (4 for GL_VIEWPORT, ...).
int valueCount(GLenum pname);

// The symbolic name of a GL enum the tracer knows, else "0x%04X".
std::string enumName(double value);

// True when libGL.so.1 and its entry points could be loaded for forwarding.
bool realGLAvailable();

// RAII: clears the trace and turns recording on with the given forwarding;
// the previous settings come back at the end of the scope (the trace is
// kept for inspection).
class Scope {
public:
    explicit Scope(bool forward = true);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    bool wasRecording_;
    bool wasForwarding_;
};

// RAII: stops recording (forwarding on) for test code that calls GL in the
// middle of a recording scope, e.g. to read a texture back.
class Paused {
public:
    Paused();
    ~Paused();
    Paused(const Paused &) = delete;
    Paused &operator=(const Paused &) = delete;

private:
    bool wasRecording_;
    bool wasForwarding_;
};

}  // namespace gltrace

#endif
