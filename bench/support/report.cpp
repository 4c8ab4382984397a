/*
 * Runs the registered benchmarks, keeps one figure per benchmark name in a file-wide map, and
 * gathers formatted rows for a closing table. runBenchmarks has to come first, since ns looks its
 * times up in the map that the collector fills during the run. Rows stay in the order they were
 * added and are not cleared by printing. Neither container is locked.
 */
#include "report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

namespace report {
namespace {

// Both times are stored in nanoseconds; realTime decides which of them ns() hands out.
struct Figure {
    double cpuNs = 0;
    double realNs = 0;
    bool realTime = false;
};
std::map<std::string, Figure> figures;

struct Row {
    std::string figure, ours, ref, ratio, target, met;
};
std::vector<Row> rows;

// Keeps the median of every benchmark's repetitions (or the one run when
// there is no repetition) and passes everything on to the console.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            if (r.error_occurred) failed = true;
            // With repetitions the library reports the individual runs and then aggregates such as
            // mean and median, of which only the median is kept. With a single repetition there
            // are no aggregates, so the plain run stands in.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (!median && !single) continue;
            // The multiplier is the number of units in a second: 1e3 for milliseconds gives toNs =
            // 1e6, so an adjusted time of 2.5 ms is stored as 2.5e6.
            const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            Figure &f = figures[r.run_name.str()];
            f.cpuNs = r.GetAdjustedCPUTime() * toNs;
            f.realNs = r.GetAdjustedRealTime() * toNs;
            // The library appends this suffix to the name of a benchmark registered with
            // UseRealTime(), so the name alone tells which clock counts.
            f.realTime = r.run_name.str().find("/real_time") != std::string::npos;
        }
        // The whole batch is forwarded, including the runs skipped above, so the console output
        // loses nothing.
        ConsoleReporter::ReportRuns(runs);
    }
    bool failed = false;
};

std::string fmt(double v, const char *format = "%.4g") {
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

const Figure &find(const std::string &name) {
    auto it = figures.find(name);
    // Callers may leave the suffix out; a figure stored under the exact name takes precedence.
    if (it == figures.end()) it = figures.find(name + "/real_time");
    if (it == figures.end()) throw std::runtime_error("benchmark did not run: " + name);
    return it->second;
}

}  // namespace

bool runBenchmarks(int argc, char **argv) {
    // Defaults first, so that flags given on the command line win.
    std::vector<char *> args{argv[0]};
    // Writable arrays, because the argument vector holds char * and string literals are const.
    static char reps[] = "--benchmark_repetitions=7";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char minTime[] = "--benchmark_min_time=0.05";
    args.push_back(reps);
    args.push_back(interleave);
    args.push_back(aggregates);
    args.push_back(minTime);
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    // Added after n was taken, so the count excludes the terminating null, as argc does.
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    // Initialize has removed the flags it knows and lowered n; anything left besides the program
    // name is unknown, and nothing is run.
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return false;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    return !collector.failed;
}

bool ran(const std::string &name) {
    return figures.count(name) != 0 || figures.count(name + "/real_time") != 0;
}

double ns(const std::string &name) {
    const Figure &f = find(name);
    return f.realTime ? f.realNs : f.cpuNs;
}

void row(const std::string &figure, double ours, double ref, const std::string &unit,
         const std::string &target, bool met) {
    // 120 against 100 gives a ratio of "1.200". `met` is the caller's verdict; the target text is
    // only printed, not evaluated.
    rows.push_back({figure, fmt(ours) + " " + unit, fmt(ref) + " " + unit, fmt(ours / ref, "%.3f"), target,
                    met ? "met" : "NOT met"});
}

void infoRow(const std::string &figure, double ours, double ref, const std::string &unit) {
    rows.push_back({figure, fmt(ours) + " " + unit, fmt(ref) + " " + unit, fmt(ours / ref, "%.3f"), "-", "info"});
}

void textRow(const std::string &figure, const std::string &ours, const std::string &ref,
             const std::string &ratio, const std::string &target, const std::string &met) {
    rows.push_back({figure, ours, ref, ratio, target, met});
}

void section(const char *title) { std::printf("\n== %s ==\n", title); }

void printSummary(const char *title) {
    // Widths start at the lengths of the headings and only grow, so a column fits its longest
    // cell.
    size_t w[6] = {6, 4, 9, 5, 6, 3};
    const Row head{"figure", "ours", "reference", "ratio", "target", "met"};
    auto widen = [&](const Row &r) {
        const std::string *c[6] = {&r.figure, &r.ours, &r.ref, &r.ratio, &r.target, &r.met};
        for (int i = 0; i < 6; ++i) w[i] = std::max(w[i], c[i]->size());
    };
    widen(head);
    for (const Row &r : rows) widen(r);
    auto print = [&](const Row &r) {
        std::printf("| %-*s | %*s | %*s | %*s | %-*s | %-*s |\n", int(w[0]), r.figure.c_str(), int(w[1]),
                    r.ours.c_str(), int(w[2]), r.ref.c_str(), int(w[3]), r.ratio.c_str(), int(w[4]),
                    r.target.c_str(), int(w[5]), r.met.c_str());
    };
    std::printf("\n== %s ==\n", title);
    print(head);
    // Two dashes more than the width, for the space on either side of a cell's text.
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(w[0] + 2, '-').c_str(), std::string(w[1] + 2, '-').c_str(),
                std::string(w[2] + 2, '-').c_str(), std::string(w[3] + 2, '-').c_str(),
                std::string(w[4] + 2, '-').c_str(), std::string(w[5] + 2, '-').c_str());
    for (const Row &r : rows) print(r);
    if (const char *path = std::getenv("GRIDFONT_BENCH_SUMMARY")) {
        // Append mode lets several runs share one file. The heading is not written, and if the
        // file cannot be opened the rows appear on the console alone.
        if (std::FILE *f = std::fopen(path, "a")) {
            for (const Row &r : rows) {
                std::fprintf(f, "%s\t%s\t%s\t%s\t%s\t%s\n", r.figure.c_str(), r.ours.c_str(), r.ref.c_str(),
                             r.ratio.c_str(), r.target.c_str(), r.met.c_str());
            }
            std::fclose(f);
        }
    }
}

}  // namespace report
