/*
 * Builds an EGL display, pbuffer and context in the constructor, each step needing the one before,
 * and takes them down in reverse order in the destructor. Each handle goes into its member as soon
 * as it exists, so a constructor that stops halfway leaves the destructor just what there is to
 * release. A failed step stores its text through fail() and returns; ok_ turns true only after the
 * last step, and makeCurrent() and release() make no EGL call without it.
 */
#include "headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace gridfont_common {

namespace {

// eglGetError() reports on the thread's latest EGL call and resets the code, so call this before
// any other EGL function. A code of 0x3003 after eglInitialize reads "eglInitialize failed (EGL
// error 0x3003)".
std::string eglErrorText(const char *call) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", call,
                  static_cast<unsigned>(eglGetError()));
    return buf;
}

bool hasExtension(const char *list, const char *name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    // Matches whole words only, since one extension name can begin another. Looking for EGL_A in
    // "EGL_A_B EGL_A", the first hit is followed by '_' and rejected; the search resumes behind it
    // and accepts the second. The name must not be empty, or p would not advance.
    for (const char *p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

}  // namespace

HeadlessGL::HeadlessGL(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        fail("HeadlessGL: width and height must be positive");
        return;
    }
    // Without a display this asks for the client extensions; an EGL that lacks them returns null,
    // which hasExtension() takes as "not offered".
    const char *clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        fail("EGL_MESA_platform_surfaceless is not offered (is Mesa's libEGL installed?)");
        return;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        fail("eglGetPlatformDisplayEXT is not available");
        return;
    }
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) {
        fail(eglErrorText("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)"));
        return;
    }
    display_ = dpy;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) {
        display_ = nullptr;  // nothing to terminate
        fail(eglErrorText("eglInitialize"));
        return;
    }
    // Contexts are created for the API bound to this thread, which is OpenGL ES by default, so
    // this has to come before eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        fail(eglErrorText("eglBindAPI(EGL_OPENGL_API)"));
        return;
    }

    // The sizes are minimums: the config chosen may have more bits than asked for.
    const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the test of count as well.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        fail(count < 1 ? std::string("no EGL config with RGBA8, depth 24, stencil 8 and pbuffers")
                       : eglErrorText("eglChooseConfig"));
        return;
    }

    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(dpy, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE) {
        fail(eglErrorText("eglCreatePbufferSurface"));
        return;
    }
    surface_ = surface;

    const EGLint contextAttribs[] = {
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
        EGL_NONE,
    };
    EGLContext context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        fail(eglErrorText("eglCreateContext(compatibility profile)"));
        return;
    }
    context_ = context;
    if (!eglMakeCurrent(dpy, surface, surface, context)) {
        fail(eglErrorText("eglMakeCurrent"));
        return;
    }
    ok_ = true;
}

HeadlessGL::~HeadlessGL() {
    // No display means that nothing later was created either, so there is nothing to undo.
    if (!display_) return;
    EGLDisplay dpy = display_;
    // A context that is still current is only marked for deletion when destroyed, so it is unbound
    // first.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(dpy, context_);
    if (surface_) eglDestroySurface(dpy, surface_);
    eglTerminate(dpy);
    eglReleaseThread();
}

bool HeadlessGL::makeCurrent() {
    // ok_ is tested first so that null handles never reach EGL. Neither this nor release() changes
    // it: ok() stays true after release().
    return ok_ && eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

bool HeadlessGL::release() {
    return ok_ && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

void HeadlessGL::fail(const std::string &what) {
    ok_ = false;
    error_ = what;
}

bool HeadlessGL::ok() const { return ok_; }
// The pointer belongs to error_, so it must not outlive this object.
const char *HeadlessGL::error() const { return ok_ ? "" : error_.c_str(); }
int HeadlessGL::width() const { return width_; }
int HeadlessGL::height() const { return height_; }

}  // namespace gridfont_common
