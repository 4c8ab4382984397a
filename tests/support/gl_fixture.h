// The gtest fixtures. GLTest shares one headless 640 x 480 context per
// process; it fails when the context cannot be made and GRIDFONT_REQUIRE_GL
// or CI is set (as under ctest), and skips with the reason otherwise.
// Both fixtures save and restore the library's exported objects and reset
// the tracer.
#ifndef GRIDFONT_SUPPORT_GL_FIXTURE_H
#define GRIDFONT_SUPPORT_GL_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "gltrace.h"
#include "headless_gl.h"
#include "state_guard.h"

namespace gridfont_support {

using gridfont_common::HeadlessGL;

constexpr int kContextWidth = 640;
constexpr int kContextHeight = 480;

// Made on first use and kept until the process ends, never destroyed: tearing
// the display down unloads the driver, and LeakSanitizer could then no
// longer tell the driver's own allocations from the library's.
inline HeadlessGL &sharedContext() {
    static HeadlessGL *gl = new HeadlessGL(kContextWidth, kContextHeight);
    return *gl;
}

inline bool glRequired() {
    for (const char *name : {"GRIDFONT_REQUIRE_GL", "CI"}) {
        const char *v = std::getenv(name);
        if (v && *v && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0) return true;
    }
    return false;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltrace::setRecording(false);
        gltrace::clear();
        gltrace::clearAnswers();
    }
    void TearDown() override { gltrace::setRecording(false); }

private:
    StateGuard guard_;
};

// Layout without a context: the 16 x 16 glyph map, so that traced quads tell
// their cells apart, and a 640 x 480 viewport answered by the tracer.
class TracedLayoutTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        font.gridRows = font.gridCols = 16;
        fontMakeMap();
        gltrace::setAnswer(GL_VIEWPORT, {0, 0, 640, 480});
    }
};

class GLTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        HeadlessGL &gl = sharedContext();
        if (!gl.ok()) {
            if (glRequired()) {
                FAIL() << "no headless GL context: " << gl.error();
            } else {
                GTEST_SKIP() << "no headless GL context: " << gl.error()
                             << " (set GRIDFONT_REQUIRE_GL=1 to fail instead)";
            }
        }
        gltrace::setForwarding(true);
        glViewport(0, 0, gl.width(), gl.height());
    }

    // The frame `draw` makes on a clear of grey `background` (the scissor
    // test off for the clear), read back as glReadPixels gives it: RGBA,
    // rows from the bottom. With `calls`, what `draw` calls is traced there.
    template <class Draw>
    static std::vector<unsigned char> frameOf(Draw &&draw, float background = 0.0f,
                                              std::vector<gltrace::Call> *calls = nullptr) {
        {
            gltrace::Paused p;
            glDisable(GL_SCISSOR_TEST);
            glClearColor(background, background, background, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (calls != nullptr) {
            gltrace::Scope trace;
            draw();
            *calls = gltrace::calls();
        } else {
            gltrace::Paused p;
            draw();
        }
        gltrace::Paused p;
        std::vector<unsigned char> px(static_cast<size_t>(kContextWidth) * kContextHeight * 4);
        glReadPixels(0, 0, kContextWidth, kContextHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    // One integer of GL state, asked outside any recording.
    static GLint getInt(GLenum pname) {
        gltrace::Paused p;
        GLint v[16] = {};
        glGetIntegerv(pname, v);
        return v[0];
    }

    // Level 0 of texture `name` read back as `format` bytes, tightly packed.
    // The binding of GL_TEXTURE_2D is put back afterwards.
    static std::vector<unsigned char> readTexture(GLuint name, GLenum format) {
        gltrace::Paused p;
        GLint previous = 0, packAlign = 4;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlign);
        glBindTexture(GL_TEXTURE_2D, name);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        const size_t comps = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
        std::vector<unsigned char> out(static_cast<size_t>(w) * static_cast<size_t>(h) * comps);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!out.empty()) glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
        glPixelStorei(GL_PACK_ALIGNMENT, packAlign);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        return out;
    }
};

}  // namespace gridfont_support

#endif
