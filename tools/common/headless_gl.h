// A headless desktop-GL context for the demo, the benchmarks and the tests:
// EGL on Mesa's surfaceless platform, an RGBA8 pbuffer with depth and
// stencil, and a compatibility-profile context so the fixed-function
// pipeline is there.
#ifndef GRIDFONT_COMMON_HEADLESS_GL_H
#define GRIDFONT_COMMON_HEADLESS_GL_H

#include <string>

namespace gridfont_common {

class HeadlessGL {
public:
    // Creates the display, an RGBA8 pbuffer of width x height with 24-bit
    // depth and 8-bit stencil, and a desktop GL compatibility context, and
    // makes it current on the calling thread. Check ok() afterwards.
    HeadlessGL(int width, int height);
    ~HeadlessGL();  // releases context, surface and display
    HeadlessGL(const HeadlessGL &) = delete;
    HeadlessGL &operator=(const HeadlessGL &) = delete;

    // Make the context current on the calling thread again, or leave the
    // thread with no current context at all (as a host before its set-up).
    bool makeCurrent();
    bool release();

    bool ok() const;            // context current and usable
    const char *error() const;  // why not, when !ok()
    int width() const;
    int height() const;

private:
    void fail(const std::string &what);

    void *display_ = nullptr;  // EGLDisplay
    void *surface_ = nullptr;  // EGLSurface
    void *context_ = nullptr;  // EGLContext
    int width_;
    int height_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace gridfont_common

#endif
