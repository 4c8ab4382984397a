// Counting the quads a frame hands to GL. The GL benchmark executable
// defines glBegin and glDrawArrays itself and exports them, so libgridfont
// binds to these as well as the benchmark's own code does; each counts its
// quads and passes the call on to libGL's entry point unchanged. The count
// is taken at the API, before any driver, so it holds with GALLIUM_NOOP=1
// as on llvmpipe.
#ifndef GRIDFONT_BENCH_GL_COUNT_H
#define GRIDFONT_BENCH_GL_COUNT_H

namespace glcount {

struct Counts {
    long quads = 0;  // GL_QUADS: one per glBegin, count / 4 per glDrawArrays
    long draws = 0;  // glBegin and glDrawArrays calls of any mode
};

// Counts since the last reset.
void reset();
Counts counts();

}  // namespace glcount

#endif
