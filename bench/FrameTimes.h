#pragma once
// Per-frame times of a drawing bench and their percentiles, reported as benchmark counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The p-th percentile (0..100) of times in milliseconds, nearest rank; 0 for none.
inline double percentileMs(std::vector<double> ms, double p) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(ms.size())));
    return ms[std::clamp<size_t>(rank, 1, ms.size()) - 1];
}

// p50_ms, p95_ms, p99_ms and frames of the given draw times (scripts/bench.sh prints them against the
// frame budget).
inline void reportFrameTimes(benchmark::State& state, const std::vector<double>& ms) {
    state.counters["p50_ms"] = percentileMs(ms, 50);
    state.counters["p95_ms"] = percentileMs(ms, 95);
    state.counters["p99_ms"] = percentileMs(ms, 99);
    state.counters["frames"] = static_cast<double>(ms.size());
}
