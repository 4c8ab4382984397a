// Loading and drawing with a do-nothing GL: every comparison in one run.
#include <cstdio>
#include <exception>

#include "bench.h"
#include "support/report.h"

int main(int argc, char **argv) {
    try {
        bench::registerLoad();
        bench::registerDraw();
        if (!report::runBenchmarks(argc, argv)) return 1;
        // A --benchmark_filter run has only some of the figures.
        bench::reportLoad();
        bench::reportDraw();
        report::printSummary("Summary: loading and drawing, do-nothing GL");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gridfont_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
