#pragma once
// The times of a run's frames in milliseconds, summarised for the log at exit: how many, the median,
// the 99th percentile (nearest rank) and how many went over the 60 fps budget.
#include <cstddef>
#include <string>
#include <vector>

class FrameTimeLog {
  public:
    static constexpr double kBudgetMs = 1000.0 / 60;

    void add(double ms) { ms_.push_back(ms); }
    size_t count() const { return ms_.size(); }
    // The p-th percentile (0..100); 0 for no frames.
    double percentile(double p) const;
    // Frames that took longer than `ms`.
    size_t over(double ms) const;
    // The wall time the frames spanned, pacing included (0: not known).
    void setWallSeconds(double s) { wall_ = s; }
    // "frame times: N frames, p50 A ms, p99 B ms, K over 16.67 ms", then ", in S s (F fps)" when the
    // wall time is known.
    std::string summary() const;

  private:
    std::vector<double> ms_;
    double wall_ = 0;
};
