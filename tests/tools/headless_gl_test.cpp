// The rig itself: a real compatibility context, the library bound to the
// tracer, and calls forwarded to the driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "tga_writer.h"

namespace {

using RigTest = gridfont_support::GLTest;

TEST_F(RigTest, ContextIsCompatibilityProfileWithFixedFunction) {
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // A context without this query leaves the mask at 0 and records an error, which the glGetError
    // at the end of the test would return.
    GLint mask = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    EXPECT_FALSE(mask & GL_CONTEXT_CORE_PROFILE_BIT) << version;
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 640);
    EXPECT_EQ(vp[3], 480);
    // Fixed-function state the library uses is accepted without error.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // GL keeps a recorded error until it is read, so this single check covers the queries and the
    // fixed-function calls above it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RigTest, LibraryCallsReachTheTracerAndTheDriver) {
    gridfont_support::TempDir dir;
    const std::string path = gridfont_support::plainTga(2, 2, 8).writeTo(dir, "tiny.tga");
    {
        // The load and the test's own glScissor share this scope, so the record should open with
        // the library's first call and close with the test's.
        gltrace::Scope s;
        EXPECT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
        glScissor(3, 4, 50, 60);
    }
    ASSERT_EQ(gltrace::names().front(), "glGenTextures") << gltrace::format();
    ASSERT_EQ(gltrace::names().back(), "glScissor") << gltrace::format();
    const GLuint name = font.texture;
    // The recorded result must be the name the driver gave out and the library stored; results are
    // kept as doubles, hence the conversion.
    EXPECT_EQ(gltrace::calls()[0].results, (std::vector<double>{double(name)}));
    EXPECT_NE(name, 0u);
    // GL reports a generated name as a texture only once it has been bound, so this shows the bind
    // reached the driver too.
    EXPECT_TRUE(glIsTexture(name));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 3);
    EXPECT_EQ(box[1], 4);
    EXPECT_EQ(box[2], 50);
    EXPECT_EQ(box[3], 60);
}

TEST_F(RigTest, UploadThroughTheTracerReadsBack) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Each row is 6 bytes. At the default alignment of 4, GL would step 8 bytes per row and read
    // past the 12 in px.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const unsigned char px[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(readTexture(tex, GL_RGB), std::vector<unsigned char>(px, px + sizeof px));
}

}  // namespace
