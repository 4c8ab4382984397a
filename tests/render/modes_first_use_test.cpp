// fontSetModes before anything was saved. This executable has no GL
// context: the tracer answers the guard's queries from presets. The first
// test must be the first thing in the process that reaches fontSetModes.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "expected_calls.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"

namespace {

using render_test::call;

class SetModesFirstUse : public gridfont_support::LibraryTest {};

TEST_F(SetModesFirstUse, RestoreBeforeAnySaveMakesNoCall) {
    gltrace::Scope scope(false);
    for (int mode : {2, 0, 3, -1, INT_MIN, 2}) fontSetModes(mode);
    EXPECT_TRUE(gltrace::calls().empty()) << gltrace::format();
}

TEST_F(SetModesFirstUse, AfterTheFirstSaveEveryRestoreRepeatsIt) {
    gltrace::setAnswer(GL_POLYGON_MODE, {GL_LINE, GL_FILL});
    gltrace::setAnswer(GL_TEXTURE_2D, {1});
    gltrace::setAnswer(GL_DEPTH_TEST, {1});
    gltrace::setAnswer(GL_LIGHTING, {0});
    gltrace::setAnswer(GL_SCISSOR_TEST, {1});
    gltrace::setAnswer(GL_MATRIX_MODE, {GL_PROJECTION});
    gltrace::setAnswer(GL_BLEND, {0});
    gltrace::setAnswer(GL_BLEND_SRC, {GL_ONE});
    gltrace::setAnswer(GL_BLEND_DST, {GL_ZERO});

    gltrace::Scope scope(false);
    fontSetModes(1);
    gltrace::clear();
    fontSetModes(2);
    const std::vector<std::string> first = gltrace::lines();
    EXPECT_EQ(first, (std::vector<std::string>{
                         call("glPolygonMode", {GL_FRONT, GL_LINE}),
                         call("glDisable", {GL_BLEND}),
                         call("glBlendFunc", {GL_ONE, GL_ZERO}),
                         call("glEnable", {GL_DEPTH_TEST}),
                         call("glMatrixMode", {GL_PROJECTION}),
                     }));
    gltrace::clear();
    fontSetModes(2);
    EXPECT_EQ(gltrace::lines(), first);
}

}  // namespace
