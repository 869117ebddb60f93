/*
 * Works out the statistics of the collected frame times on demand, each call going over the whole
 * list.
 */
#include "app/FrameTimeLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double FrameTimeLog::percentile(double p) const {
    if (ms_.empty()) return 0;
    // nth_element reorders its input, so it works on a copy and the log keeps its order.
    std::vector<double> sorted = ms_;
    // For 10 frames p50 gives rank 5, index 4, and p99 gives ceil(9.9) = 10, index 9. The clamp
    // lifts rank 0, from p = 0, to 1.
    auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    rank = std::clamp<size_t>(rank, 1, sorted.size());
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1), sorted.end());
    return sorted[rank - 1];
}

size_t FrameTimeLog::over(double ms) const {
    return static_cast<size_t>(std::count_if(ms_.begin(), ms_.end(), [ms](double v) { return v > ms; }));
}

std::string FrameTimeLog::summary() const {
    if (ms_.empty()) return "frame times: 0 frames";
    char buf[200];
    int n =
        std::snprintf(buf, sizeof buf, "frame times: %zu frames, p50 %.2f ms, p99 %.2f ms, %zu over 16.67 ms",
                      ms_.size(), percentile(50), percentile(99), over(kBudgetMs));
    // snprintf returns the length it wanted, so the wall time is appended only if the first part
    // fitted.
    if (wall_ > 0 && n > 0 && static_cast<size_t>(n) < sizeof buf)
        std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ", in %.1f s (%.1f fps)", wall_,
                      static_cast<double>(ms_.size()) / wall_);
    return buf;
}
