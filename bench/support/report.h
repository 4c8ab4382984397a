// Running Google Benchmark and turning its results into comparisons.
//
// Every benchmark is repeated and the repetitions of all benchmarks are run
// in random interleaved order, so that a noisy spell on a shared machine
// hits both sides of a comparison alike; each benchmark's figure is the
// median of its repetitions. Ratios are only ever formed between benchmarks
// of the same run.
#ifndef GRIDFONT_BENCH_REPORT_H
#define GRIDFONT_BENCH_REPORT_H

#include <string>

namespace report {

// Runs the registered benchmarks (argv may add any --benchmark_* flag;
// repetitions and interleaving have defaults here). Returns false if one
// failed.
bool runBenchmarks(int argc, char **argv);

// Median time per iteration in nanoseconds: CPU time of the benchmark
// thread, or wall time for benchmarks registered with UseRealTime().
// Throws if the benchmark did not run.
double ns(const std::string &name);
bool ran(const std::string &name);

// A summary row. `ours` and `ref` are figures in `unit`; the ratio is
// ours / ref. `target` says what is aimed for ("<= 1.20"), `met` whether it
// was; rows without a target are information.
void row(const std::string &figure, double ours, double ref, const std::string &unit,
         const std::string &target, bool met);
void infoRow(const std::string &figure, double ours, double ref, const std::string &unit);
// A row whose figures are not a pair of times (counts, bytes).
void textRow(const std::string &figure, const std::string &ours, const std::string &ref,
             const std::string &ratio, const std::string &target, const std::string &met);

// Prints the rows collected so far as a table, and appends them as tab
// separated lines to the file named by GRIDFONT_BENCH_SUMMARY, if set.
void printSummary(const char *title);

// Prints a heading for a block of derived figures.
void section(const char *title);

}  // namespace report

#endif
