// The parts of the CPU benchmark executable: each registers its benchmarks
// before the run and prints its figures and summary rows after it.
#ifndef GRIDFONT_BENCH_BENCH_H
#define GRIDFONT_BENCH_BENCH_H

namespace bench {

void registerLoad();
void reportLoad();
void registerDraw();
void reportDraw();

}  // namespace bench

#endif
