// Heap accounting for the benchmarks. The executable replaces malloc, calloc,
// realloc and free with thin wrappers around glibc's own allocator that,
// inside a counting window, note every block with its size and the code
// object (the library, libc, the benchmark) that asked for it.
#ifndef GRIDFONT_BENCH_ALLOC_COUNT_H
#define GRIDFONT_BENCH_ALLOC_COUNT_H

#include <cstddef>
#include <string>

namespace alloccount {

// What one object asked for inside a window.
struct Usage {
    size_t blocks = 0;      // allocations made
    size_t bytes = 0;       // bytes requested in all
    size_t peakBytes = 0;   // most bytes live at once (its own blocks only)
    size_t largest = 0;     // largest single block
    size_t leftBlocks = 0;  // still allocated when the window closed
    size_t leftBytes = 0;
};

struct Report {
    Usage library;  // libgridfont
    Usage libc;     // the C library itself (stdio's FILE and buffer)
    Usage other;    // anything else (the benchmark, libstdc++, ...)
    size_t peakBytes = 0;  // all blocks together, at the worst moment
    size_t frees = 0;      // frees of blocks made inside the window
};

// Opens a window; blocks allocated before it are not counted.
void begin();
// Closes it and tells what happened inside.
Report end();

std::string describe(const Usage &u);

}  // namespace alloccount

#endif
