// fontDrawString, alone or batched, on random host states, on the live
// context, with a coverage font and a distance-field font: whatever the
// host had set (polygon modes, capabilities, blend factors and colour,
// alpha test, texture environment, matrix mode, matrices and stack depths,
// viewport, ...) is what it finds afterwards, apart from the three things
// drawing leaves behind: the font texture bound, the scissor box and the
// current colour.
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
#include "host_state.h"
#include "metrics_block_writer.h"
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

using gridfont_support::differences;
using gridfont_support::HostSnapshot;
using gridfont_support::snapshotHostState;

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

// ---- Making a random host state ------------------------------------------

struct CapName {
    const char *name;
    GLenum cap;
};

const CapName kRandomCaps[] = {
    {"GL_TEXTURE_2D", GL_TEXTURE_2D},     {"GL_DEPTH_TEST", GL_DEPTH_TEST}, {"GL_LIGHTING", GL_LIGHTING},
    {"GL_SCISSOR_TEST", GL_SCISSOR_TEST}, {"GL_BLEND", GL_BLEND},           {"GL_CULL_FACE", GL_CULL_FACE},
    {"GL_ALPHA_TEST", GL_ALPHA_TEST},
};

const GLenum kPolygonModes[] = {GL_POINT, GL_LINE, GL_FILL};
const GLenum kAlphaFuncs[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenum kEnvModes[] = {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND};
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
    for (const CapName &c : kRandomCaps) {
        const bool on = r.coin();
        (on ? glEnable : glDisable)(c.cap);
        if (on) log << " " << c.name;
    }
    const GLenum src = r.pick(kSrcFactors), dst = r.pick(kDstFactors);
    glBlendFunc(src, dst);
    log << "; blend " << gltrace::enumName(src) << "/" << gltrace::enumName(dst);
    const GLenum alphaFunc = r.pick(kAlphaFuncs), env = r.pick(kEnvModes);
    glAlphaFunc(alphaFunc, r.real(0, 1));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(env));
    glBlendColor(r.real(0, 1), r.real(0, 1), r.real(0, 1), r.real(0, 1));
    log << "; alpha " << gltrace::enumName(alphaFunc) << "; env " << gltrace::enumName(env);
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
    if (r.coin()) font.bold = 1;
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

// The fonts: 32-bit coverage cells, and an 8-bit distance field (drawn with
// the alpha test, the blend colour and its own texture environment).
class GLStatePropertyTest : public gridfont_support::GLTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gridfont_support::TgaFile f = gridfont_support::cellFontTga(32);
        if (GetParam()) {
            gridfont_support::MetricsBlock block(8);
            block.distanceField(128, 2 * 64);
            f = gridfont_support::withMetrics(gridfont_support::cellFontTga(8), block);
        }
        const std::string path = f.writeTo(dir_, "font.tga");
        ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
        fontSpacing(GetParam() ? GRIDFONT_SPACING_PROPORTIONAL : GRIDFONT_SPACING_CELL);
        // The field is drawn with the alpha test, the coverage without.
        bool alphaTest = false;
        {
            gltrace::Scope trace;
            fontDrawString(0, 0, "a");
            for (const gltrace::Call &c : gltrace::calls()) alphaTest = alphaTest || c.name == "glAlphaFunc";
        }
        ASSERT_EQ(alphaTest, GetParam());
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        gridfont_support::resetMatrixStacks();
        fontSpacing(GRIDFONT_SPACING_CELL);
        GLTest::TearDown();
    }

    gridfont_support::TempDir dir_;
};

TEST_P(GLStatePropertyTest, DrawingLeavesTheHostStateAsItFoundIt) {
    const auto seed = static_cast<std::uint32_t>(envNumber("GRIDFONT_PROPERTY_SEED", kDefaultSeed));
    const long iterations = envNumber("GRIDFONT_PROPERTY_ITERATIONS", kDefaultIterations);
    Random r(seed);
    for (long i = 0; i < iterations; ++i) {
        std::ostringstream log;
        setRandomHostState(r, log);
        const HostSnapshot before = snapshotHostState();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "setting the host state: " << log.str();

        const bool batched = r.between(0, 3) == 0;
        if (batched) {
            log << "; batch of 3";
            fontBeginBatch();
            for (int k = 0; k < 3; ++k) drawRandomString(r, log);
            fontEndBatch();
        } else {
            drawRandomString(r, log);
        }
        const GLenum error = glGetError();
        const HostSnapshot after = snapshotHostState();
        const std::string diff = differences(before, after);
        GLint bound = 0;
        {
            gltrace::Paused quiet;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        }
        gridfont_support::resetMatrixStacks();  // whatever the iteration pushed

        const std::string context = "GRIDFONT_PROPERTY_SEED=" + std::to_string(seed) + ", iteration " +
                                    std::to_string(i) + ": " + log.str();
        ASSERT_EQ(error, static_cast<GLenum>(GL_NO_ERROR)) << "GL rejected a call; " << context;
        ASSERT_TRUE(diff.empty()) << context << "\nchanged:\n" << diff;
        ASSERT_EQ(static_cast<GLuint>(bound), font.texture) << "the font texture is left bound; " << context;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, GLStatePropertyTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "Field" : "Coverage"; });

}  // namespace
