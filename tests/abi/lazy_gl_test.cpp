// A host that loads gridfont before its GL, as plugin systems do: the
// library is dlopen'ed (lazy binding) while no GL library is in the process,
// then libGL is loaded with RTLD_GLOBAL, and drawing through the library puts
// the text in the framebuffer. This program links neither libgridfont nor
// libGL and defines no gl* function; it reaches both through dlsym.
#include <GL/gl.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gridfont.h"
#include "headless_gl.h"

namespace {

int failures = 0;

void fail(const std::string &what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    ++failures;
}

template <typename F>
F symbol(void *handle, const char *name) {
    void *p = dlsym(handle, name);
    if (p == nullptr) {
        std::fprintf(stderr, "dlsym(%s): %s\n", name, dlerror());
        std::exit(1);
    }
    return reinterpret_cast<F>(p);
}
// The declaration gives only the type: nothing here refers to the symbol.
#define SYMBOL(handle, name) symbol<decltype(&name)>(handle, #name)

// A 128 x 128 32-bit font whose every texel is opaque white: each glyph
// draws as a solid square of the current colour.
bool writeWhiteFont(const std::string &path) {
    unsigned char header[18] = {};
    header[2] = 2;
    header[13] = 128 >> 8, header[12] = 128 & 0xFF;
    header[15] = 128 >> 8, header[14] = 128 & 0xFF;
    header[16] = 32;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    for (int i = 0; i < 128 * 128 * 4 && ok; ++i) ok = std::fputc(0xFF, f) != EOF;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main() {
    if (dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD) != nullptr) {
        fail("libGL.so.1 is already loaded: the test needs a process without GL");
        return 1;
    }
    void *lib = dlopen(GRIDFONT_LIBRARY_PATH, RTLD_LAZY | RTLD_LOCAL);
    if (lib == nullptr) {
        fail(std::string("dlopen(libgridfont, RTLD_LAZY) before GL: ") + dlerror());
        return 1;
    }
    void *gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    if (gl == nullptr) {
        fail(std::string("dlopen(libGL.so.1): ") + dlerror());
        return 1;
    }
    gridfont_common::HeadlessGL context(64, 32);
    if (!context.ok()) {
        fail(std::string("no GL context: ") + context.error());
        return 1;
    }

    char dir[] = "/tmp/gridfont-lazy-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        fail("mkdtemp failed");
        return 1;
    }
    const std::string path = std::string(dir) + "/white.tga";
    if (!writeWhiteFont(path)) {
        fail("cannot write " + path);
        return 1;
    }

    auto loadFont = SYMBOL(lib, fontLoad);
    auto setSize = SYMBOL(lib, fontSize);
    auto drawString = SYMBOL(lib, fontDrawString);
    auto clearColor = SYMBOL(gl, glClearColor);
    auto clear = SYMBOL(gl, glClear);
    auto finish = SYMBOL(gl, glFinish);
    auto readPixels = SYMBOL(gl, glReadPixels);
    auto getError = SYMBOL(gl, glGetError);

    const int loaded = loadFont(path.c_str());
    if (loaded != GRIDFONT_OK) fail("fontLoad returned " + std::to_string(loaded));
    clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT);
    setSize(16);
    drawString(8, 8, "\\c(255 0 0)A");  // a red square over x and y 8 to 23
    finish();

    unsigned char pixels[32][64][4];
    readPixels(0, 0, 64, 32, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    struct Probe {
        int x, y;
        unsigned char r, g, b;
    };
    const Probe probes[] = {{8, 8, 255, 0, 0}, {16, 16, 255, 0, 0}, {23, 23, 255, 0, 0},
                            {4, 16, 0, 0, 0},  {40, 16, 0, 0, 0},   {16, 28, 0, 0, 0}};
    for (const Probe &p : probes) {
        const unsigned char *px = pixels[p.y][p.x];
        if (px[0] != p.r || px[1] != p.g || px[2] != p.b) {
            char line[96];
            std::snprintf(line, sizeof line, "pixel (%d, %d) is %u %u %u, want %u %u %u", p.x, p.y, px[0],
                          px[1], px[2], p.r, p.g, p.b);
            fail(line);
        }
    }
    const GLenum error = getError();
    if (error != GL_NO_ERROR) fail("GL error " + std::to_string(error));

    unlink(path.c_str());
    rmdir(dir);
    if (failures == 0) std::printf("drawn through gl* bound after the library was loaded\n");
    return failures == 0 ? 0 : 1;
}
