// The batch scope on the real context: the picture and the host's state
// after a batch are those of the same calls without one; the rules of the
// scope; how few draws it makes.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gltrace.h"
#include "grid_fonts.h"
#include "gridfont.h"
#include "host_state.h"
#include "tga_writer.h"
#include "trace_quads.h"

namespace {

constexpr int kWidth = gridfont_support::kContextWidth;
constexpr int kHeight = gridfont_support::kContextHeight;
using Pixels = std::vector<std::uint8_t>;

void drainGLErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// What drawing leaves behind besides the snapshot's state: the scissor box,
// the texture binding, the current colour and texture coordinates, and the
// client vertex-array state.
struct Leftovers {
    std::vector<double> values;
    std::vector<const void *> pointers;

    static Leftovers read() {
        gltrace::Paused p;
        Leftovers l;
        auto ints = [&](GLenum pname, int n) {
            GLint v[4] = {};
            glGetIntegerv(pname, v);
            for (int i = 0; i < n; ++i) l.values.push_back(v[i]);
        };
        auto floats = [&](GLenum pname, int n) {
            GLfloat v[4] = {};
            glGetFloatv(pname, v);
            for (int i = 0; i < n; ++i) l.values.push_back(v[i]);
        };
        ints(GL_SCISSOR_BOX, 4);
        ints(GL_TEXTURE_BINDING_2D, 1);
        floats(GL_CURRENT_COLOR, 4);
        floats(GL_CURRENT_TEXTURE_COORDS, 4);
        ints(GL_CLIENT_ACTIVE_TEXTURE, 1);
        for (GLenum a : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_INDEX_ARRAY, GL_TEXTURE_COORD_ARRAY,
                         GL_EDGE_FLAG_ARRAY, GL_SECONDARY_COLOR_ARRAY, GL_FOG_COORD_ARRAY})
            l.values.push_back(glIsEnabled(a));
        for (GLenum q : {GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE, GL_COLOR_ARRAY_SIZE,
                         GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_SIZE,
                         GL_TEXTURE_COORD_ARRAY_TYPE, GL_TEXTURE_COORD_ARRAY_STRIDE, GL_NORMAL_ARRAY_TYPE,
                         GL_NORMAL_ARRAY_STRIDE})
            ints(q, 1);
        for (GLenum q : {GL_VERTEX_ARRAY_POINTER, GL_COLOR_ARRAY_POINTER, GL_TEXTURE_COORD_ARRAY_POINTER,
                         GL_NORMAL_ARRAY_POINTER}) {
            void *ptr = nullptr;
            glGetPointerv(q, &ptr);
            l.pointers.push_back(ptr);
        }
        return l;
    }
    bool operator==(const Leftovers &o) const { return values == o.values && pointers == o.pointers; }
};

std::ostream &operator<<(std::ostream &os, const Leftovers &l) {
    for (double v : l.values) os << v << ' ';
    return os;
}

// A host's scene state with vertex arrays of its own: normals enabled with a
// null pointer (common), a colour array, texture coordinates on unit 1, a
// client active texture other than 0.
GLfloat g_hostColours[16] = {};
GLshort g_hostVertices[8] = {};
void hostArrays() {
    gltrace::Paused p;
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 16, g_hostColours);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_SHORT, 4, g_hostVertices);
    glClientActiveTexture(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, g_hostColours);
}

void resetHost() {
    gridfont_support::resetMatrixStacks();
    gltrace::Paused p;
    for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHTING, GL_SCISSOR_TEST, GL_BLEND, GL_CULL_FACE})
        glDisable(cap);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, kWidth, kHeight);
    glScissor(3, 4, 100, 200);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glTexCoord2f(0.125f, 0.375f);
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        glClientActiveTexture(unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    for (GLenum a : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY})
        glDisableClientState(a);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drainGLErrors();
}

Pixels framebuffer() {
    gltrace::Paused p;
    Pixels px(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// How two pictures differ: pixels and the largest difference in a channel,
// and how many pixels the text covers (differ from `background`).
struct Difference {
    size_t pixels = 0;
    int largest = 0;
    size_t textPixels = 0;
};

Difference compare(const Pixels &a, const Pixels &b, const Pixels &background) {
    Difference d;
    for (size_t i = 0; i < a.size(); i += 4) {
        int most = 0;
        bool text = false;
        for (size_t k = 0; k < 4; ++k) {
            const int diff = a[i + k] > b[i + k] ? a[i + k] - b[i + k] : b[i + k] - a[i + k];
            most = diff > most ? diff : most;
            text = text || a[i + k] != background[i + k];
        }
        d.pixels += most != 0;
        d.largest = most > d.largest ? most : d.largest;
        d.textPixels += text;
    }
    return d;
}

// Pixels that differ, with the first few named.
std::string pixelDifferences(const Pixels &a, const Pixels &b) {
    size_t count = 0;
    std::string first;
    for (size_t i = 0; i < a.size(); i += 4) {
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2] && a[i + 3] == b[i + 3]) continue;
        if (++count <= 5) {
            const size_t p = i / 4;
            first += " (" + std::to_string(p % kWidth) + "," + std::to_string(p / kWidth) + ")";
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, at" + first;
}

struct Scene {
    const char *name;
    std::function<void()> draw;  // the gridfont calls, the same with and without a batch
    int mode = GRIDFONT_SPACING_CELL;
    void (*viewport)() = nullptr;  // the host's, before the batch
    // A call that draws on its own inside a batch does so under the batch's
    // text state, outside one under the host's: only what is left behind
    // can be compared.
    bool samePicture = true;
};

const int kWholeViewport[4] = {0, 0, 640, 480};

void someLines() {
    for (int i = 0; i < 12; ++i) fontDrawString(4, 460 - 20 * i, "line %d: The quick brown fox jumps over it", i);
}

// Queries between batched strings change nothing: the strings around them,
// one placed by the answer, draw as they would without them. Answers for
// the state drawing sets differ inside a batch; they are only asked for.
void hostQueries() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    fontDrawString(viewport[2] - 120, viewport[3] - 20, "top right");
    GLfloat colour[4], matrix[16];
    GLint box[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_PROJECTION_MATRIX, matrix);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    (void)glIsEnabled(GL_BLEND);
    fontShadow();
    fontDrawString(10, 10, "after the queries");
    glGetIntegerv(GL_TEXTURE_BINDING_2D, box);
    fontDrawString(10, 40, "and more");
}
void movedViewport() { glViewport(100, 50, 300, 200); }

const Scene kScenes[] = {
    {"lines", someLines},
    {"styles", [] {
         fontShadow();
         fontDrawString(10, 400, "shadow");
         fontShadow();
         fontGradient();
         fontGradientColor(0.2f, 0.9f, 0.3f);
         fontDrawString(10, 370, "\\b+shadow, bold and gradient\\b- \\i+italic");
         fontSize(24);
         fontColorA(1.0f, 0.5f, 0.2f, 0.6f);
         fontDrawString(10, 330, "translucent, 24 px");
     }},
    {"markup", [] {
         fontDrawString(10, 300, "\\c(255 0 0)red \\a(0 255 0 128)green \\c(0,0,255) bad \\q \\");
         fontDrawString(10, 280, "\\c(255 200 0)no end to this token ");
     }},
    {"regions", [] {
         fontRegion(20, 250, 120, 40);
         fontDrawString(0, 0, "wrapping in a region that clips its last lines away entirely");
         fontRegion(200, 250, 60, 30);
         fontDrawString(150, 0, "ab\ncd returns left of the region");
         fontDrawString(300, 230, "a label after the regions");
     }},
    {"clipped normal box", [] {
         font.italics = 40;  // a slant past the box's overhang
         fontDrawString(10, 150, "slanted far");
         fontSize(-12);
         fontDrawString(10, 120, "negative size");
         fontDrawString(10, 100, "after them");
     }},
    {"right limit", [] { fontDrawString(560, 60, "runs past the right edge\nand the next line"); }},
    {"a moved viewport", [] {
         fontDrawString(5, 5, "in a smaller viewport, past its edge too");
         fontRegion(250, 190, 40, 60);
         fontDrawString(0, 0, "a region in it, wrapping");
     }, GRIDFONT_SPACING_CELL, [] { glViewport(100, 50, 300, 200); }},
    {"mono", someLines, GRIDFONT_SPACING_MONO},
    {"proportional", [] {
         someLines();
         fontRegion(300, 200, 150, 100);
         fontDrawString(0, 0, "proportional text wrapping in a region, \\b+bold\\b- too");
     }, GRIDFONT_SPACING_PROPORTIONAL},
    {"a direct box after the last string", [] {
         someLines();
         fontScissorNormal(100, 200, 1, 0, 12, 5);
     }},
    {"a direct walk after the last string", [] {
         someLines();
         fontWalkString("walked", 100, 200, kWholeViewport);
     }, GRIDFONT_SPACING_CELL, nullptr, false},
    {"a direct glyph after the last string", [] {
         fontColor(1.0f, 0.0f, 0.0f);
         fontDrawString(10, 10, "red");
         fontColor(0.0f, 0.0f, 1.0f);
         fontDrawChar('x', 100, 100, 12, 0);
     }, GRIDFONT_SPACING_CELL, nullptr, false},
    {"strings after a direct call", [] {
         someLines();
         fontScissorNormal(100, 200, 1, 0, 12, 5);
         fontDrawString(10, 10, "after it");
         fontDrawString(10, 30, "\\c(0 255 0)and this");
     }},
    {"host queries between strings", hostQueries, GRIDFONT_SPACING_PROPORTIONAL, movedViewport},
    {"a full queue", [] {
         for (int i = 0; i < 40; ++i) {
             fontShadow();
             fontDrawString(0, 470 - 11 * i, "%s", std::string(60, static_cast<char>('A' + i % 26)).c_str());
         }
     }},
};

class BatchTest : public gridfont_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resetHost();
        background_ = framebuffer();
    }
    void TearDown() override {
        fontEndBatch();
        fontSpacing(GRIDFONT_SPACING_CELL);
        resetHost();
        GLTest::TearDown();
    }

    void load(const gridfont_support::GridFontShape &shape) {
        const std::string path = gridfont_support::gridFontTga(shape).writeTo(dir_, shape.name + ".tga");
        ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
        resetHost();
    }

    struct Outcome {
        Pixels pixels;
        gridfont_support::HostSnapshot state;
        Leftovers leftovers;
        GLenum error;
        std::vector<gltrace::Call> calls;
    };

    Outcome run(const Scene &scene, bool batched, void (*host)() = nullptr) {
        resetHost();
        if (host) host();
        if (scene.viewport) {
            gltrace::Paused p;
            scene.viewport();
        }
        fontSpacing(scene.mode);
        fontReset();  // a glyph drawn on its own resets nothing
        Outcome o;
        {
            gltrace::Scope trace;
            if (batched) fontBeginBatch();
            scene.draw();
            if (batched) fontEndBatch();
            o.calls = gltrace::calls();
        }
        {
            gltrace::Paused p;
            glViewport(0, 0, kWidth, kHeight);
        }
        o.error = glGetError();
        drainGLErrors();
        o.pixels = framebuffer();
        o.state = gridfont_support::snapshotHostState();
        o.leftovers = Leftovers::read();
        return o;
    }

    gridfont_support::TempDir dir_;
    Pixels background_;
};

const gridfont_support::GridFontShape kFonts[] = {
    {"grey", 16, 16, gridfont_support::GridFontLook::kGrey},
    {"opaque", 16, 16, gridfont_support::GridFontLook::kWhiteOnBlack},
};

// The picture, the host's state, what drawing leaves behind and the error
// flag: all as the same calls leave them without a batch.
TEST_F(BatchTest, SameCallsSameResult) {
    for (const auto &shape : kFonts) {
        load(shape);
        for (const Scene &scene : kScenes) {
            for (void (*host)() : {static_cast<void (*)()>(nullptr), hostArrays}) {
                SCOPED_TRACE(std::string(shape.name) + ", " + scene.name + (host ? ", host arrays" : ""));
                const Outcome plain = run(scene, false, host);
                const Outcome batch = run(scene, true, host);
                if (!scene.samePicture) {
                    // Drawn under other states on purpose.
                } else if (shape.look == gridfont_support::GridFontLook::kWhiteOnBlack) {
                    // Whole quads: the same pixels exactly.
                    EXPECT_EQ(pixelDifferences(plain.pixels, batch.pixels), "");
                } else {
                    // Quads cut to their glyph's coverage: a level at most, on
                    // at most 0.1 % of the text's pixels.
                    const Difference d = compare(plain.pixels, batch.pixels, background_);
                    EXPECT_LE(d.largest, 1) << pixelDifferences(plain.pixels, batch.pixels);
                    EXPECT_LE(d.pixels * 1000, d.textPixels) << d.pixels << " of " << d.textPixels << " text pixels";
                }
                EXPECT_EQ(gridfont_support::differences(plain.state, batch.state), "");
                EXPECT_EQ(plain.leftovers, batch.leftovers);
                EXPECT_EQ(batch.error, plain.error) << "error flags";
                size_t draws = 0;
                for (const gltrace::Call &c : batch.calls) draws += c.name == "glDrawArrays";
                EXPECT_GT(draws, 0u);
            }
        }
    }
}

std::vector<std::string> namesDuring(const std::function<void()> &f) {
    gltrace::Scope trace;
    f();
    return gltrace::names();
}

size_t count(const std::vector<std::string> &names, const std::string &name) {
    size_t n = 0;
    for (const std::string &s : names) n += s == name;
    return n;
}

size_t firstOf(const std::vector<std::string> &names, const std::string &name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return names.size();
}

TEST_F(BatchTest, RulesOfTheScope) {
    load(kFonts[0]);
    EXPECT_TRUE(namesDuring([] {
                    fontBeginBatch();
                    fontEndBatch();
                }).empty())
        << "an empty batch";
    EXPECT_TRUE(namesDuring([] { fontEndBatch(); }).empty()) << "an end without a begin";
    EXPECT_TRUE(namesDuring([] {
                    fontBeginBatch();
                    int w = 0;
                    fontMeasureString(&w, nullptr, "measured");
                    fontSize(20);
                    fontSpacing(GRIDFONT_SPACING_CELL);
                    fontSetModes(1);
                    fontSetModes(2);
                    fontEndBatch();
                }).empty())
        << "measuring, settings and fontSetModes in a batch";

    // A second begin is ignored: one set-up, one restore.
    const std::vector<std::string> nested = namesDuring([] {
        fontBeginBatch();
        fontDrawString(10, 10, "one");
        fontBeginBatch();
        fontDrawString(10, 30, "two");
        fontEndBatch();
        fontEndBatch();
    });
    EXPECT_EQ(count(nested, "glPushClientAttrib"), 1u);
    EXPECT_EQ(count(nested, "glPopClientAttrib"), 1u);
    EXPECT_EQ(count(nested, "glOrtho"), 1u);

    // A glyph drawn directly lands after the queued text.
    const std::vector<std::string> direct = namesDuring([] {
        fontBeginBatch();
        fontDrawString(10, 10, "queued");
        fontDrawChar('x', 100, 100, 12, 0);
        fontEndBatch();
    });
    EXPECT_LT(firstOf(direct, "glDrawArrays"), firstOf(direct, "glBegin"));
}

// One draw for many labels that fit their boxes, in one colour without a
// colour array; a string its box clips gets a scissor box and a draw of its
// own. Quads of clear cells (spaces here) are left out.
TEST_F(BatchTest, FewDraws) {
    load(kFonts[0]);
    std::vector<gltrace::Call> calls;
    {
        gltrace::Scope trace;
        fontBeginBatch();
        for (int i = 0; i < 200; ++i) fontDrawString(i % 5 * 120, i / 5 * 11, "label %03d", i);
        fontRegion(100, 300, 40, 30);
        fontDrawString(0, 0, "ab\ncd");  // the second line starts left of the region
        fontDrawString(300, 450, "one more");
        fontEndBatch();
        calls = gltrace::calls();
    }
    std::vector<size_t> vertices;
    for (const gltrace::Call &c : calls)
        if (c.name == "glDrawArrays") vertices.push_back(c.vertices.size());
    EXPECT_EQ(vertices, (std::vector<size_t>{200 * 8 * 4, 4 * 4, 7 * 4}));
    size_t colourArrays = 0;
    for (const gltrace::Call &c : calls)
        colourArrays += c.name == "glEnableClientState" && c.args.at(0) == GL_COLOR_ARRAY;
    EXPECT_EQ(colourArrays, 0u);
}

// A host with a buffer object bound for arrays: the batch draws in immediate
// mode, with the same picture (host queries between its strings included).
TEST_F(BatchTest, HostBufferObjectMeansImmediateMode) {
    load(kFonts[0]);
    auto bindBuffer = [] {
        static GLuint name = 0;
        if (name == 0) glGenBuffers(1, &name);
        glBindBuffer(GL_ARRAY_BUFFER, name);
    };
    for (const Scene &scene : {Scene{"lines", someLines},
                               Scene{"host queries", hostQueries, GRIDFONT_SPACING_PROPORTIONAL, movedViewport}}) {
        SCOPED_TRACE(scene.name);
        const Outcome plain = run(scene, false, +bindBuffer);
        const Outcome batch = run(scene, true, +bindBuffer);
        EXPECT_EQ(pixelDifferences(plain.pixels, batch.pixels), "");
        EXPECT_EQ(batch.error, plain.error) << "error flags";
        size_t draws = 0, begins = 0;
        for (const gltrace::Call &c : batch.calls) {
            draws += c.name == "glDrawArrays";
            begins += c.name == "glBegin";
        }
        EXPECT_EQ(draws, 0u);
        EXPECT_GT(begins, 0u);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace
namespace {

// A single call, batched and not, with a font whose glyphs have soft edges:
// the cut may move the rounding of the interpolation, by one level for
// each quad drawn over a pixel, and only at the glyphs' edges; a pixel the
// text does not touch is never changed.
TEST_F(BatchTest, EachCallKeepsThePromise) {
    for (const auto look : {gridfont_support::GridFontLook::kGreyOutlined, gridfont_support::GridFontLook::kAlpha}) {
        load({"soft", 32, 32, look});
        std::mt19937 rng(7);
        for (int i = 0; i < 120; ++i) {
            const int size = 1 + static_cast<int>(rng() % 40);
            const int x = static_cast<int>(rng() % 600), y = static_cast<int>(rng() % 460);
            const int mode = static_cast<int>(rng() % 3), align = static_cast<int>(rng() % 3);
            const bool shadow = rng() % 3 == 0, gradient = rng() % 3 == 0, bold = rng() % 4 == 0;
            std::string text = rng() % 3 == 0 ? "\\i+" : "";
            if (bold) text += "\\b+";
            for (int k = 1 + static_cast<int>(rng() % 12); k > 0; --k) text += "abcdefghijklmW.,!?lim "[rng() % 22];
            SCOPED_TRACE(testing::Message() << "size " << size << " mode " << mode << " shadow " << shadow
                                            << " gradient " << gradient << " align " << align << " '" << text << "'");
            const Scene scene{"one call", [=] {
                                  fontSize(size);
                                  if (shadow) fontShadow();
                                  if (gradient) {
                                      fontGradient();
                                      fontGradientColor(0.2f, 0.9f, 0.3f);
                                  }
                                  fontAlign(align);
                                  fontDrawString(x, y, "%s", text.c_str());
                              },
                              mode};
            const Outcome plain = run(scene, false), batch = run(scene, true);
            const int quadsOverAPixel = 1 + (shadow ? 1 : 0) + (bold ? 1 : 0);
            size_t differ = 0, textPixels = 0;
            for (size_t p = 0; p < plain.pixels.size(); p += 4) {
                int most = 0;
                bool touched = false, touchedBatched = false;
                for (size_t k = 0; k < 4; ++k) {
                    most = std::max(most, std::abs(plain.pixels[p + k] - batch.pixels[p + k]));
                    touched = touched || plain.pixels[p + k] != background_[p + k];
                    touchedBatched = touchedBatched || batch.pixels[p + k] != background_[p + k];
                }
                ASSERT_EQ(touched, touchedBatched) << "pixel " << p / 4 % kWidth << "," << p / 4 / kWidth;
                ASSERT_LE(most, quadsOverAPixel) << "pixel " << p / 4 % kWidth << "," << p / 4 / kWidth;
                differ += most != 0;
                textPixels += touched;
            }
            EXPECT_LE(differ * 20, textPixels) << differ << " of " << textPixels << " text pixels differ";
        }
    }
}

}  // namespace
