#include "app/FramePacer.h"

#include <chrono>
#include <thread>

FramePacer::FramePacer(double fps, Clock now, Sleeper sleep)
    : period_(fps > 0 ? 1.0 / fps : 0), now_(std::move(now)), sleep_(std::move(sleep)) {}

FramePacer::FramePacer(double fps)
    : FramePacer(
          fps,
          [] {
              using clk = std::chrono::steady_clock;
              return std::chrono::duration<double>(clk::now().time_since_epoch()).count();
          },
          [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

void FramePacer::wait() {
    if (period_ <= 0) return;
    double now = now_();
    if (due_ < 0) due_ = now;  // the first frame sets the grid
    due_ += period_;
    if (now < due_) {
        sleep_(due_ - now);
    } else if (now > due_ + period_) {
        due_ = now;  // more than a frame behind: start a new grid from here
    }
}
