// The floor for drawing: hand-written loops that make exactly the GL calls
// fontDrawString makes, with the same arguments, and nothing else. The same
// source is built twice: into the benchmark executable, where its calls to
// the do-nothing GL are plain near calls, and into a small shared object,
// where they cross from a shared object into the executable through the
// PLT, as libgridfont's own calls do.
#ifndef GRIDFONT_BENCH_FLOOR_DRAW_H
#define GRIDFONT_BENCH_FLOOR_DRAW_H

#include <string>

#define GRIDFONT_FLOOR_API __attribute__((visibility("default")))

namespace floordraw {

// The cases of the drawing benchmark and their layout.
struct Layout {
    int penX, penY;       // pen of the normal-mode cases
    int size;             // cell size
    int regionW, regionH; // region case: region at (0, 0), cells filling it
};

// One function set per build of the floor.
struct Floor {
    // `text` on one line at the pen, default style.
    void (*plain)(const std::string &text, const Layout &l);
    // Shadow and bold, runs of `glyphs` in white, then red (255 0 0 markup),
    // then red italic, then red; `textBytes` is the length of the marked-up
    // text, which the scissor box counts.
    void (*markup)(const std::string &glyphs, int textBytes, const Layout &l);
    // `text` wrapped into the region.
    void (*region)(const std::string &text, const Layout &l);
};

}  // namespace floordraw

// In the executable and in the shared object.
GRIDFONT_FLOOR_API const floordraw::Floor &floorInExecutable();
extern "C" GRIDFONT_FLOOR_API const floordraw::Floor *gridfontBenchFloorInSharedObject();

#endif
