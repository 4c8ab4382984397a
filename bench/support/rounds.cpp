/*
 * Times callables against each other and reduces each one's samples to a median, a minimum and a
 * trimmed mean. countFor can be asked first how many rounds fit a time budget, and run then does
 * them. Both go through timeOne, which keeps `prepare` outside the clock.
 */
#include "rounds.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>

namespace rounds {
namespace {

double timeOne(const Contender &c) {
    if (c.prepare) c.prepare();
    const auto t0 = std::chrono::steady_clock::now();
    c.timed();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count();
}

}  // namespace

std::vector<Times> run(const std::vector<Contender> &contenders, int count) {
    const size_t n = contenders.size();
    std::vector<std::vector<double>> t(n);
    for (auto &v : t) v.reserve(static_cast<size_t>(count));
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::mt19937 shuffle(12345);
    for (const Contender &c : contenders) timeOne(c);  // warm-up
    for (int r = 0; r < count; ++r) {
        // Only the order of execution is shuffled; samples are filed under the contender's own
        // index. The fixed seed repeats the same sequence of orders.
        std::shuffle(order.begin(), order.end(), shuffle);
        for (size_t k : order) t[k].push_back(timeOne(contenders[k]));
    }
    std::vector<Times> out;
    for (auto &v : t) {
        std::sort(v.begin(), v.end());
        const size_t m = v.size();
        const double median = m == 0 ? 0 : m % 2 ? v[m / 2] : (v[m / 2 - 1] + v[m / 2]) / 2;
        // Integer division: 250 samples lose their slowest 2, fewer than 100 lose none.
        const size_t kept = m - m / 100;
        const double mean = m == 0 ? 0 : std::accumulate(v.begin(), v.begin() + static_cast<long>(kept), 0.0) /
                                             static_cast<double>(kept);
        out.push_back({median, m == 0 ? 0 : v.front(), mean});
    }
    return out;
}

int countFor(const std::vector<Contender> &contenders, double seconds, int least, int most) {
    for (const Contender &c : contenders) timeOne(c);  // first runs are slower (caches, compiles)
    double round = 0;
    for (const Contender &c : contenders) round += timeOne(c);
    // For 2 seconds and a round of 4 ms this is 2e9 / 4e6 = 500 rounds. Untimed `prepare` work is
    // not counted, so the real duration can be longer.
    const double fit = round > 0 ? seconds * 1e9 / round : most;
    return static_cast<int>(std::max<double>(least, std::min<double>(most, fit)));
}

}  // namespace rounds
