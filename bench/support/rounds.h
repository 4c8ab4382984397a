// Contenders timed in interleaved rounds: each round runs every contender
// once, in an order shuffled from round to round, and times each run on its
// own (wall clock). A noisy spell on a shared machine then falls on all
// contenders of the rounds it spans alike, and the median over many short
// rounds shrugs it off; the minimum shows the undisturbed case.
#ifndef GRIDFONT_BENCH_ROUNDS_H
#define GRIDFONT_BENCH_ROUNDS_H

#include <functional>
#include <vector>

namespace rounds {

struct Contender {
    std::function<void()> timed;
    std::function<void()> prepare;  // if set, run untimed before each timed run
};

struct Times {
    double median;  // ns per timed run, over the rounds
    double min;
    double mean;    // of the fastest 99 % (the slowest 1 %, where other work took the CPU, left out):
                    // for costs that only some runs pay (a wait that only sometimes sleeps)
};

// `count` rounds of `contenders`, after one round of warm-up; one Times per
// contender, in their order.
std::vector<Times> run(const std::vector<Contender> &contenders, int count);

// As many rounds as fit into about `seconds` (from a timed round), within
// [least, most].
int countFor(const std::vector<Contender> &contenders, double seconds, int least, int most);

}  // namespace rounds

#endif
