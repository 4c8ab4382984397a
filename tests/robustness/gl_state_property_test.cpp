// fontDrawString on random host states, on the live context: whatever the
// host had set (polygon modes, capabilities, blend factors, matrix mode,
// matrices and stack depths, viewport, ...) is what it finds afterwards,
// apart from the three things drawing leaves behind: the font texture
// bound, the scissor box and the current colour.
//
// Reproducible: GRIDFONT_PROPERTY_SEED picks the seed (printed with any
// failure), GRIDFONT_PROPERTY_ITERATIONS the number of states.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "tga_writer.h"

namespace {

constexpr std::uint32_t kDefaultSeed = 20261221;
constexpr int kDefaultIterations = 300;

long envNumber(const char *name, long fallback) {
    const char *v = std::getenv(name);
    if (v == nullptr || *v == '\0') return fallback;
    char *end = nullptr;
    const long n = std::strtol(v, &end, 0);
    return (end && *end == '\0') ? n : fallback;
}

// ---- Reading the state --------------------------------------------------

struct Value {
    std::string name;
    std::vector<double> v;
};
using Snapshot = std::vector<Value>;

struct IntProbe {
    const char *name;
    GLenum pname;
    int count;
};

const IntProbe kInts[] = {
    {"GL_POLYGON_MODE", GL_POLYGON_MODE, 2},
    {"GL_BLEND_SRC", GL_BLEND_SRC, 1},
    {"GL_BLEND_DST", GL_BLEND_DST, 1},
    {"GL_MATRIX_MODE", GL_MATRIX_MODE, 1},
    {"GL_MODELVIEW_STACK_DEPTH", GL_MODELVIEW_STACK_DEPTH, 1},
    {"GL_PROJECTION_STACK_DEPTH", GL_PROJECTION_STACK_DEPTH, 1},
    {"GL_TEXTURE_STACK_DEPTH", GL_TEXTURE_STACK_DEPTH, 1},
    {"GL_VIEWPORT", GL_VIEWPORT, 4},
    {"GL_SHADE_MODEL", GL_SHADE_MODEL, 1},
    {"GL_DEPTH_FUNC", GL_DEPTH_FUNC, 1},
    {"GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, 1},
    {"GL_CULL_FACE_MODE", GL_CULL_FACE_MODE, 1},
    {"GL_FRONT_FACE", GL_FRONT_FACE, 1},
    {"GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC, 1},
    {"GL_UNPACK_ALIGNMENT", GL_UNPACK_ALIGNMENT, 1},
    {"GL_ACTIVE_TEXTURE", GL_ACTIVE_TEXTURE, 1},
};

struct CapProbe {
    const char *name;
    GLenum cap;
};

// The seven the random states set, then a few drawing must not touch either.
const CapProbe kCaps[] = {
    {"GL_TEXTURE_2D", GL_TEXTURE_2D},   {"GL_DEPTH_TEST", GL_DEPTH_TEST},
    {"GL_LIGHTING", GL_LIGHTING},       {"GL_SCISSOR_TEST", GL_SCISSOR_TEST},
    {"GL_BLEND", GL_BLEND},             {"GL_CULL_FACE", GL_CULL_FACE},
    {"GL_ALPHA_TEST", GL_ALPHA_TEST},   {"GL_STENCIL_TEST", GL_STENCIL_TEST},
    {"GL_FOG", GL_FOG},                 {"GL_COLOR_MATERIAL", GL_COLOR_MATERIAL},
    {"GL_TEXTURE_1D", GL_TEXTURE_1D},   {"GL_POLYGON_OFFSET_FILL", GL_POLYGON_OFFSET_FILL},
};

struct MatrixProbe {
    const char *name;
    GLenum pname;
};

const MatrixProbe kMatrices[] = {
    {"GL_MODELVIEW_MATRIX", GL_MODELVIEW_MATRIX},
    {"GL_PROJECTION_MATRIX", GL_PROJECTION_MATRIX},
    {"GL_TEXTURE_MATRIX", GL_TEXTURE_MATRIX},
};

Snapshot snapshot() {
    gltrace::Paused quiet;
    Snapshot s;
    for (const IntProbe &p : kInts) {
        GLint v[16] = {};
        glGetIntegerv(p.pname, v);
        s.push_back({p.name, std::vector<double>(v, v + p.count)});
    }
    for (const CapProbe &p : kCaps) s.push_back({p.name, {double(glIsEnabled(p.cap))}});
    for (const MatrixProbe &p : kMatrices) {
        GLfloat m[16] = {};
        glGetFloatv(p.pname, m);
        s.push_back({p.name, std::vector<double>(m, m + 16)});
    }
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    s.push_back({"GL_TEXTURE_ENV_MODE", {double(env)}});
    return s;
}

// Enums by name, everything else as a number.
std::string describe(const std::vector<double> &v) {
    std::ostringstream os;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string name = gltrace::enumName(v[i]);
        os << (i ? " " : "");
        if (name.rfind("0x", 0) == 0) {
            os << v[i];
        } else {
            os << name;
        }
    }
    return os.str();
}

// The text with its control characters spelled out.
std::string printable(const std::string &text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 32 || c >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// One line per value that differs.
std::string differences(const Snapshot &before, const Snapshot &after) {
    std::ostringstream os;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].v != after[i].v)
            os << "  " << before[i].name << ": " << describe(before[i].v) << " -> " << describe(after[i].v) << "\n";
    }
    return os.str();
}

// ---- Making a random host state ------------------------------------------

const GLenum kPolygonModes[] = {GL_POINT, GL_LINE, GL_FILL};
const GLenum kMatrixModes[] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
// The factors GL 1.1 accepts on each side.
const GLenum kSrcFactors[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
                              GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};
const GLenum kDstFactors[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                              GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};

class Random {
public:
    explicit Random(std::uint32_t seed) : rng_(seed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool coin() { return between(0, 1) == 1; }
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    template <class T, size_t N>
    T pick(const T (&items)[N]) { return items[between(0, static_cast<int>(N) - 1)]; }

private:
    std::mt19937 rng_;
};

void loadRandomMatrix(Random &r) {
    GLfloat m[16];
    for (GLfloat &x : m) x = r.real(-2.0f, 2.0f);
    m[15] = r.real(0.5f, 2.0f);  // never the identity, never singular in practice
    glLoadMatrixf(m);
}

// Sets every part of the state the test varies; each matrix stack gets 0 to
// 3 pushed levels (its top never the identity).
void setRandomHostState(Random &r, std::ostream &log) {
    gltrace::Paused quiet;
    const GLenum front = r.pick(kPolygonModes), back = r.pick(kPolygonModes);
    glPolygonMode(GL_FRONT, front);
    glPolygonMode(GL_BACK, back);
    log << "polygon " << gltrace::enumName(front) << "/" << gltrace::enumName(back) << ";";
    for (int i = 0; i < 7; ++i) {
        const bool on = r.coin();
        (on ? glEnable : glDisable)(kCaps[i].cap);
        if (on) log << " " << kCaps[i].name;
    }
    const GLenum src = r.pick(kSrcFactors), dst = r.pick(kDstFactors);
    glBlendFunc(src, dst);
    log << "; blend " << gltrace::enumName(src) << "/" << gltrace::enumName(dst);
    for (GLenum mode : kMatrixModes) {
        glMatrixMode(mode);
        const int pushes = r.between(0, 3);
        for (int i = 0; i < pushes; ++i) {
            loadRandomMatrix(r);
            glPushMatrix();
        }
        loadRandomMatrix(r);
        log << "; " << gltrace::enumName(mode) << " +" << pushes;
    }
    const GLenum mode = r.pick(kMatrixModes);
    glMatrixMode(mode);
    log << "; current " << gltrace::enumName(mode);
    const int vx = r.between(0, 100), vy = r.between(0, 100);
    glViewport(vx, vy, r.between(1, 640 - vx), r.between(1, 480 - vy));
}

// Back to one level on each stack, whatever the iteration pushed.
void unwindStacks() {
    gltrace::Paused quiet;
    const struct {
        GLenum mode, depth;
    } stacks[] = {{GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH},
                  {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH},
                  {GL_TEXTURE, GL_TEXTURE_STACK_DEPTH}};
    for (const auto &s : stacks) {
        glMatrixMode(s.mode);
        GLint depth = 1;
        glGetIntegerv(s.depth, &depth);
        for (; depth > 1; --depth) glPopMatrix();
        glLoadIdentity();
    }
    glMatrixMode(GL_MODELVIEW);
}

const char *const kPieces[] = {
    "a", "Wg", "0", " ", "\n", "\t", "\\c(255 0 0)", "\\a(0 0 255 128)", "\\b+", "\\b-",
    "\\i+", "\\i-", "\\q", "\\c(bad)", "\\", "\\\\", "\r", "\xe9",
};

std::string randomText(Random &r) {
    std::string text;
    const int pieces = r.between(0, 12);
    for (int i = 0; i < pieces; ++i) text += r.pick(kPieces);
    return text;
}

// Random style and text, then one fontDrawString.
void drawRandomString(Random &r, std::ostream &log) {
    fontSize(r.between(0, 40));
    if (r.coin()) fontShadow();
    if (r.coin()) fontGradient();
    fontColorA(r.real(0, 1), r.real(0, 1), r.real(0, 1), r.real(0, 1));
    if (r.between(0, 2) == 0) {
        fontRegion(r.between(-20, 600), r.between(0, 480), r.between(0, 300), r.between(0, 200));
        log << "; region";
    }
    const std::string text = randomText(r);
    log << "; size " << font.size << " text \"" << printable(text) << "\"";
    fontDrawString(r.between(-50, 700), r.between(-50, 500), "%s", text.c_str());
}

class GLStatePropertyTest : public gridfont_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string path = gridfont_support::cellFontTga(32).writeTo(dir_, "font.tga");
        ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        unwindStacks();
        GLTest::TearDown();
    }

    gridfont_support::TempDir dir_;
};

TEST_F(GLStatePropertyTest, DrawingLeavesTheHostStateAsItFoundIt) {
    const auto seed = static_cast<std::uint32_t>(envNumber("GRIDFONT_PROPERTY_SEED", kDefaultSeed));
    const long iterations = envNumber("GRIDFONT_PROPERTY_ITERATIONS", kDefaultIterations);
    Random r(seed);
    for (long i = 0; i < iterations; ++i) {
        std::ostringstream log;
        setRandomHostState(r, log);
        const Snapshot before = snapshot();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "setting the host state: " << log.str();

        drawRandomString(r, log);
        const GLenum error = glGetError();
        const Snapshot after = snapshot();
        const std::string diff = differences(before, after);
        GLint bound = 0;
        {
            gltrace::Paused quiet;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        }
        unwindStacks();

        const std::string context = "GRIDFONT_PROPERTY_SEED=" + std::to_string(seed) + ", iteration " +
                                    std::to_string(i) + ": " + log.str();
        ASSERT_EQ(error, static_cast<GLenum>(GL_NO_ERROR)) << "GL rejected a call; " << context;
        ASSERT_TRUE(diff.empty()) << context << "\nchanged:\n" << diff;
        ASSERT_EQ(static_cast<GLuint>(bound), font.texture) << "the font texture is left bound; " << context;
    }
}

}  // namespace
