// fontSetModes on the live context: the exact calls it makes for a given
// host state, and the state it leaves behind in GL.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "expected_calls.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "host_state.h"

namespace {

using render_test::call;

using gridfont_support::HostState;

// What the text state is, whatever the host had.
HostState textStateOver(const HostState &host) {
    // Starts from a copy because the matrix mode is not part of the text state: it stays what the
    // host had.
    HostState t = host;
    t.polygonFront = t.polygonBack = GL_FILL;
    t.texture2D = t.scissorTest = t.blend = true;
    t.depthTest = t.lighting = false;
    t.blendSrc = GL_SRC_ALPHA;
    t.blendDst = GL_ONE_MINUS_SRC_ALPHA;
    return t;
}

// A host state by its polygon modes, the capabilities it has on (the others
// off), its blend factors and its matrix mode.
HostState hostWith(GLint front, GLint back, std::initializer_list<GLenum> enabled, GLint blendSrc, GLint blendDst,
                   GLint matrixMode) {
    HostState s;
    s.polygonFront = front;
    s.polygonBack = back;
    // The pointer is written through without a check, so the list may hold only capabilities that
    // HostState has a flag for.
    for (GLenum cap : enabled) *gridfont_support::capabilityIn(s, cap) = true;
    s.blendSrc = blendSrc;
    s.blendDst = blendDst;
    s.matrixMode = matrixMode;
    return s;
}

// Sets a host state on the real context, runs fontSetModes and compares either the recorded calls
// or the state read back. The context's state outlives a single call, so it is put back to the
// defaults after each test, before the base class tears down.
class SetModesTest : public gridfont_support::GLTest {
protected:
    void TearDown() override {
        apply(HostState());
        GLTest::TearDown();
    }

    // Test code talks to GL outside any recording.
    static void apply(const HostState &s) { gridfont_support::applyHostState(s); }

    // Each reading also checks that no GL error is pending, so a bad enum in a mode call fails
    // here. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    static HostState read() {
        const HostState s = gridfont_support::readHostState();
        // Keeps the error query out of any recording that is running.
        gltrace::Paused p;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return s;
    }

    // Runs one fontSetModes call under the tracer and returns its calls.
    static std::vector<std::string> traced(int mode) {
        // The calls must reach the real context as well as the recording, since tests read the
        // state back afterwards. The recording can still be searched after the return, as linesOf
        // does.
        gltrace::Scope scope(true);
        fontSetModes(mode);
        return gltrace::lines();
    }
};

// The nine queries of mode 1, in their fixed order, interleaved with the
// setting calls a host state needs (`set*` empty when nothing is needed).
std::vector<std::string> modeOneCalls(const std::vector<std::string> &setPolygon,
                                      const std::vector<std::string> &setTexture,
                                      const std::vector<std::string> &setDepth,
                                      const std::vector<std::string> &setLighting,
                                      const std::vector<std::string> &setScissor,
                                      const std::vector<std::string> &setBlend) {
    std::vector<std::string> out;
    // An empty list adds nothing, so a host that already has the wanted setting leaves two queries
    // next to each other.
    auto add = [&out](const std::vector<std::string> &more) {
        out.insert(out.end(), more.begin(), more.end());
    };
    out.push_back(call("glGetIntegerv", {GL_POLYGON_MODE}));
    add(setPolygon);
    out.push_back(call("glIsEnabled", {GL_TEXTURE_2D}));
    add(setTexture);
    out.push_back(call("glIsEnabled", {GL_DEPTH_TEST}));
    add(setDepth);
    out.push_back(call("glIsEnabled", {GL_LIGHTING}));
    add(setLighting);
    out.push_back(call("glIsEnabled", {GL_SCISSOR_TEST}));
    add(setScissor);
    // The matrix mode is only asked for, to be saved; mode 1 does not change it.
    out.push_back(call("glGetIntegerv", {GL_MATRIX_MODE}));
    out.push_back(call("glIsEnabled", {GL_BLEND}));
    out.push_back(call("glGetIntegerv", {GL_BLEND_SRC}));
    out.push_back(call("glGetIntegerv", {GL_BLEND_DST}));
    // Blending is switched on after both factors have been read, unlike the other capabilities,
    // which are set straight after their own query.
    add(setBlend);
    // Sent without comparing it to the factors just read, so it is expected for every host.
    out.push_back(call("glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    return out;
}

TEST_F(SetModesTest, HostAlreadyInTextStateCostsOnlyQueriesAndTheBlendFunction) {
    HostState host = textStateOver(HostState());
    // The factors and the matrix mode differ from the text state or lie outside it; everything
    // else already matches, so no capability has to be switched.
    host.blendSrc = GL_ONE;
    host.blendDst = GL_ZERO;
    host.matrixMode = GL_MODELVIEW;
    apply(host);

    EXPECT_EQ(traced(1), modeOneCalls({}, {}, {}, {}, {}, {}));
    // Mode 2 also sends the blend function and the matrix mode without comparing; only the
    // capabilities and polygon modes depend on what was saved.
    EXPECT_EQ(traced(2), (std::vector<std::string>{call("glBlendFunc", {GL_ONE, GL_ZERO}),
                                                   call("glMatrixMode", {GL_MODELVIEW})}));
    EXPECT_EQ(read(), host);
}

// The rows mirror each other: one host has only its front face unfilled, the other only its back
// face. A call for both faces at once, or for the wrong one, does not match.
TEST_F(SetModesTest, OnlyTheFaceThatIsNotFilledIsSwitchedAndPutBack) {
    struct Row {
        GLint front, back;
        std::string fill;     // mode 1's one glPolygonMode call
        std::string restore;  // mode 2's
    };
    const Row rows[] = {
        {GL_LINE, GL_FILL, call("glPolygonMode", {GL_FRONT, GL_FILL}), call("glPolygonMode", {GL_FRONT, GL_LINE})},
        {GL_FILL, GL_POINT, call("glPolygonMode", {GL_BACK, GL_FILL}), call("glPolygonMode", {GL_BACK, GL_POINT})},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fill);
        HostState host;
        host.polygonFront = row.front;
        host.polygonBack = row.back;
        apply(host);

        traced(1);
        // Searches the recording that traced(1) has just made; the returned list is not needed
        // here.
        EXPECT_EQ(render_test::linesOf("glPolygonMode"), std::vector<std::string>{row.fill});
        EXPECT_EQ(read().polygonFront, GL_FILL);
        EXPECT_EQ(read().polygonBack, GL_FILL);
        traced(2);
        EXPECT_EQ(render_test::linesOf("glPolygonMode"), std::vector<std::string>{row.restore});
        // Checks the face that mode 2 made no call for: it must still be filled, as the host had
        // it.
        EXPECT_EQ(read(), host);
    }
}

TEST_F(SetModesTest, HostStateFarFromTextStateIsSetAndRestoredInOrder) {
    // Front and back differ, and so do the blend factors, so a swap shows.
    const HostState host = hostWith(GL_LINE, GL_POINT, {GL_DEPTH_TEST, GL_LIGHTING}, GL_DST_COLOR, GL_SRC_ALPHA,
                                    GL_PROJECTION);
    apply(host);

    // Every optional slot is filled here, and the polygon slot holds two calls, front before back.
    EXPECT_EQ(traced(1),
              modeOneCalls({call("glPolygonMode", {GL_FRONT, GL_FILL}),
                            call("glPolygonMode", {GL_BACK, GL_FILL})},
                           {call("glEnable", {GL_TEXTURE_2D})}, {call("glDisable", {GL_DEPTH_TEST})},
                           {call("glDisable", {GL_LIGHTING})}, {call("glEnable", {GL_SCISSOR_TEST})},
                           {call("glEnable", {GL_BLEND})}));
    EXPECT_EQ(read(), textStateOver(host));

    // The order is fixed and is not that of mode 1 reversed: lighting returns before blending and
    // depth, and texturing and the scissor test go off after them. The blend function follows the
    // blend switch, and the matrix mode comes last.
    EXPECT_EQ(traced(2), (std::vector<std::string>{
                             call("glPolygonMode", {GL_FRONT, GL_LINE}),
                             call("glPolygonMode", {GL_BACK, GL_POINT}),
                             call("glEnable", {GL_LIGHTING}),
                             call("glDisable", {GL_BLEND}),
                             call("glBlendFunc", {GL_DST_COLOR, GL_SRC_ALPHA}),
                             call("glEnable", {GL_DEPTH_TEST}),
                             call("glDisable", {GL_TEXTURE_2D}),
                             call("glDisable", {GL_SCISSOR_TEST}),
                             call("glMatrixMode", {GL_PROJECTION}),
                         }));
    EXPECT_EQ(read(), host);
}

TEST_F(SetModesTest, OtherModesMakeNoCall) {
    HostState host;
    host.depthTest = true;
    host.matrixMode = GL_PROJECTION;
    apply(host);
    traced(1);  // something saved, so a stray mode 2 path would have work
    // Taken after mode 1, so a stray save or restore by one of the modes below would show as a
    // change.
    const HostState text = read();
    for (int mode : {0, 3, -1, -2, 1 << 30}) {
        EXPECT_TRUE(traced(mode).empty()) << "mode " << mode << ":\n" << gltrace::format();
    }
    EXPECT_EQ(read(), text);
    // Shows that the ignored modes did not disturb the saved values either; the host still gets
    // its own state back.
    traced(2);
    EXPECT_EQ(read(), host);
}

struct HostCase {
    const char *name;
    HostState host;
};

// Prints the state next to the name, so a failure shows which settings the case began with.
void PrintTo(const HostCase &c, std::ostream *os) { *os << c.name << " " << c.host; }

class SetModesStateTest : public SetModesTest, public ::testing::WithParamInterface<HostCase> {};

// Looks at the resulting state only and leaves the calls to the tests above, so it holds for any
// order of calls with the same effect.
TEST_P(SetModesStateTest, TextStateWhileDrawingThenTheHostsStateAgain) {
    const HostState host = GetParam().host;
    apply(host);
    // An ASSERT, because the comparisons below would mean nothing if the context had not taken the
    // starting state.
    ASSERT_EQ(read(), host) << "the context did not take the host state";

    fontSetModes(1);
    EXPECT_EQ(read(), textStateOver(host));
    fontSetModes(2);
    EXPECT_EQ(read(), host);
}

// Opposite to the text state in every flag, polygon mode and blend factor, so mode 1 has to change
// all of them.
HostState sceneState() {
    return hostWith(GL_LINE, GL_LINE, {GL_DEPTH_TEST, GL_LIGHTING}, GL_ONE, GL_ZERO, GL_PROJECTION);
}

// Only the blend factors have to change here. The matrix mode is neither modelview nor projection,
// so restoring one of those by habit would show.
HostState textLikeState() {
    HostState s = textStateOver(HostState());
    s.blendSrc = GL_DST_COLOR;
    s.blendDst = GL_ZERO;
    s.matrixMode = GL_TEXTURE;
    return s;
}

// Part of it matches already: the front face, texturing, the scissor test, depth and the source
// factor. The back face, lighting, blending and the destination factor have to change.
HostState mixedState() {
    return hostWith(GL_FILL, GL_LINE, {GL_TEXTURE_2D, GL_LIGHTING, GL_SCISSOR_TEST}, GL_SRC_ALPHA, GL_ONE,
                    GL_MODELVIEW);
}

// The states are built while the tests are being registered, before any fixture has set up a
// context, so the three helpers may fill in a struct but must not call GL.
INSTANTIATE_TEST_SUITE_P(Hosts, SetModesStateTest,
                         ::testing::Values(HostCase{"scene", sceneState()},
                                           HostCase{"textLike", textLikeState()},
                                           HostCase{"mixed", mixedState()}),
                         [](const ::testing::TestParamInfo<HostCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SetModesTest, MatrixModeComesBackAsItWasAtModeOne) {
    HostState host;
    host.matrixMode = GL_PROJECTION;
    apply(host);
    fontSetModes(1);
    {
        gltrace::Paused p;
        // Stands for drawing code that changes the matrix mode in between. Mode 2 must return to
        // the saved projection mode and not keep the current one.
        glMatrixMode(GL_MODELVIEW);
    }
    fontSetModes(2);
    EXPECT_EQ(read().matrixMode, GL_PROJECTION);
}

// Mode 2 switches the depth test on if it was saved as on, but makes no call if it was saved as
// off. What is enabled in between therefore survives.
TEST_F(SetModesTest, DepthTestSwitchedOnWhileDrawingStaysOn) {
    apply(HostState());  // depth test off at mode 1
    fontSetModes(1);
    {
        gltrace::Paused p;
        glEnable(GL_DEPTH_TEST);
    }
    fontSetModes(2);
    EXPECT_TRUE(read().depthTest);
}

// A string drawn between a host's own mode 1 and mode 2 saves and restores
// in a slot of its own: the host's pair still brings the host's state back.
TEST_F(SetModesTest, AStringBetweenTheModesLeavesTheHostsPairWorking) {
    const HostState host = sceneState();
    apply(host);
    fontSetModes(1);
    fontDrawChar('a', 10, 10, 12, 0);
    fontDrawString(10, 30, "between the modes");
    // Both drawing calls must hand back the text state they found, including blending and the
    // polygon modes, or the host's further drawing would go wrong.
    EXPECT_EQ(read(), textStateOver(host));
    fontSetModes(2);
    EXPECT_EQ(read(), host);
}

TEST_F(SetModesTest, SecondModeOneOverwritesTheSavedState) {
    // Calls do not nest: the second save sees the text state.
    HostState host;
    // Depth testing is a setting that the text state turns off. The first save holds on, the
    // second holds off, and mode 2 then has nothing to switch back on.
    host.depthTest = true;
    apply(host);
    fontSetModes(1);
    fontSetModes(1);
    fontSetModes(2);
    EXPECT_FALSE(read().depthTest);
}

}  // namespace
