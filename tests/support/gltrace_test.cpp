// The tracer without a GL context: presets, recording, formatting, and no
// heap use while recording is off.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "malloc_counter.h"

namespace {

using gridfont_support::LibraryTest;
using GlTraceTest = LibraryTest;

TEST_F(GlTraceTest, StartsWithoutForwardingAndAnswersFromPresets) {
    EXPECT_FALSE(gltrace::forwarding());
    // Starting from 9 shows that the query really writes its zeros when no preset exists.
    GLint v[4] = {9, 9, 9, 9};
    glGetIntegerv(GL_VIEWPORT, v);
    EXPECT_EQ(v[0] + v[1] + v[2] + v[3], 0);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);

    gltrace::setAnswer(GL_VIEWPORT, {0, 0, 640, 480});
    gltrace::setAnswer(GL_BLEND, {1});
    glGetIntegerv(GL_VIEWPORT, v);
    EXPECT_EQ(v[2], 640);
    EXPECT_EQ(v[3], 480);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);

    GLuint names[2] = {0, 0};
    // The counter behind the names is not reset between tests, so they need not be 1 and 2. Being
    // nonzero and different is all that can be relied on.
    glGenTextures(2, names);
    EXPECT_NE(names[0], 0u);
    EXPECT_NE(names[0], names[1]);
}

TEST_F(GlTraceTest, RecordsCallsWithArgumentsAndResults) {
    gltrace::setAnswer(GL_SCISSOR_BOX, {1, 2, 3, 4});
    {
        // The inner block ends the Scope before the checks, so recording is off again while the
        // trace is still there to read.
        gltrace::Scope s(false);
        // GL_MODULATE travels as a GLfloat here. It is recorded as a whole double, so it still
        // prints by name.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        const GLfloat c[4] = {0.25f, 0.5f, 1.0f, 0.125f};
        glColor4fv(c);
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Two rows of 9 bytes, the first padded to 12 by the alignment of 4.
        const unsigned char px[21] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, px);
    }
    EXPECT_FALSE(gltrace::recording());
    EXPECT_EQ(gltrace::lines(), (std::vector<std::string>{
                                    "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)",
                                    "glColor4fv(0.25, 0.5, 1, 0.125)",
                                    "glGetIntegerv(GL_SCISSOR_BOX)",
                                    "glPixelStorei(GL_UNPACK_ALIGNMENT, 4)",
                                    "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, <21 bytes>)",
                                }))
        << gltrace::format();
    // Indices follow the order of the calls above: 2 is glGetIntegerv and 4 is the upload. Nothing
    // is recorded any more, so the reference taken next stays valid.
    EXPECT_EQ(gltrace::calls()[2].results, (std::vector<double>{1, 2, 3, 4}));
    const gltrace::Call &up = gltrace::calls()[4];
    // Stride 12 for the first row plus 9 for the last, which counts without padding.
    ASSERT_EQ(up.bytes.size(), 21u);
    EXPECT_EQ(up.bytes.front(), 1);
    EXPECT_EQ(up.bytes.back(), 21);
    EXPECT_EQ(gltrace::countOf("glColor4fv"), 1u);
    EXPECT_NE(gltrace::format().find("-> {1, 2, 3, 4}"), std::string::npos);
}

TEST_F(GlTraceTest, NothingAllocatesWhileRecordingIsOff) {
    if (!gridfont_support::mallocCountingWorks()) GTEST_SKIP() << "malloc is not counted here (sanitizer or valgrind)";
    // Set before the counter starts, because storing a preset allocates.
    gltrace::setAnswer(GL_VIEWPORT, {0, 0, 640, 480});
    GLint v[4];
    gridfont_support::MallocCount count;
    // The loop mixes entries that answer from presets with ones that use the general Entry, such
    // as glBegin and glScissor, so both paths are checked.
    for (int i = 0; i < 100; ++i) {
        glGetIntegerv(GL_VIEWPORT, v);
        glIsEnabled(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        glTexCoord2f(0.5f, 0.5f);
        glVertex2i(i, i);
        glEnd();
        glScissor(0, 0, 1, 1);
    }
    EXPECT_EQ(count.count(), 0);
    EXPECT_TRUE(gltrace::calls().empty());
}

}  // namespace
