// gridfont-demo: draws a lit 3-D scene, gridfont text over it, more of the
// scene after the text, and saves the picture as a PNG. Runs headless.
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_options.h"
#include "framebuffer.h"
#include "gridfont.h"
#include "headless_gl.h"
#include "overlay.h"
#include "page_fonts.h"
#include "png_writer.h"
#include "scene.h"

namespace {

using namespace gridfont_demo;

int fail(const std::string &message) {
    std::fprintf(stderr, "gridfont-demo: %s\n", message.c_str());
    return 1;
}

// Cubes before the text, and after it: the later ones rely on the lighting
// and depth state that the text drawing must have put back. The orange one
// stands behind the green one, so a lost depth test would show at once.
constexpr Cube kBefore[] = {
    {-2.9f, -0.2f, -2.5f, 0.8f, 30.0f, 0.85f, 0.22f, 0.2f},
    {-0.6f, -0.45f, -0.5f, 0.55f, -20.0f, 0.25f, 0.45f, 0.95f},
    {2.1f, -0.6f, 0.6f, 0.4f, 45.0f, 0.2f, 0.8f, 0.3f},
};
constexpr Cube kAfter[] = {
    {2.3f, 0.0f, -1.8f, 1.0f, 45.0f, 1.0f, 0.55f, 0.1f},
    {0.3f, -0.7f, 1.8f, 0.3f, 10.0f, 0.75f, 0.35f, 0.9f},
};

}  // namespace

int main(int argc, char **argv) {
    const ParseResult parsed = parseOptions(argc, argv);
    if (const int status = gridfont_common::reportOutcome("gridfont-demo", parsed, printUsage, printHelp);
        status >= 0)
        return status;
    const Options &o = parsed.options;

    // The context lives until the process ends. Tearing it down would make
    // EGL unload the driver, whose remaining allocations then show up under
    // LeakSanitizer without a module name to suppress them by.
    static gridfont_common::HeadlessGL *const context = new gridfont_common::HeadlessGL(o.width, o.height);
    const gridfont_common::HeadlessGL &gl = *context;
    if (!gl.ok()) return fail(std::string("no headless GL context: ") + gl.error());

    PageFaces faces;
    if (const std::string error = loadPageFaces(o.fontPath, faces); !error.empty()) return fail(error);

    beginScene(o.width, o.height);
    drawFloor();
    for (const Cube &c : kBefore) drawCube(c);

    const OverlayLayout overlay = drawOverlay(o.width, o.height, faces, !o.noText);

    for (const Cube &c : kAfter) drawCube(c);
    if (const std::string error = gridfont_common::finishDrawing(); !error.empty()) return fail(error);

    const std::vector<std::uint8_t> picture = gridfont_common::readFramebufferRgb(o.width, o.height);
    std::string error;
    if (!gridfont_common::writePng(o.outputPath, o.width, o.height, picture, error)) return fail(error);

    if (o.probe) {
        // One line per box or point: picture pixels, origin top-left.
        for (const DrawnBox &b : overlay.text)
            std::printf("text %s %d %d %d %d\n", b.name.c_str(), b.x, b.y, b.width, b.height);
        for (const DrawnBox &b : overlay.panels)
            std::printf("panel %s %d %d %d %d\n", b.name.c_str(), b.x, b.y, b.width, b.height);
        const Point2 front = faceCentre(kBefore[2], 0, 1, 0, o.height);
        const Point2 lit = faceCentre(kAfter[0], -1, 0, 0, o.height);
        const Point2 shaded = faceCentre(kAfter[0], 0, 0, 1, o.height);
        std::printf("scene front-cube %d %d\n", front.x, front.y);
        std::printf("scene lit-face %d %d\n", lit.x, lit.y);
        std::printf("scene shaded-face %d %d\n", shaded.x, shaded.y);
    }
    std::printf("wrote %s (%dx%d, text font %s)\n", o.outputPath.c_str(), o.width, o.height, faces.textFont.c_str());
    return 0;
}
