#pragma once
// Holds a loop to a target frame rate whatever the swap interval gives (Xvfb and many drivers give
// none). Frames are due on a fixed grid; a frame that ran late moves the grid instead of letting the
// next ones rush to catch up.
#include <functional>

class FramePacer {
  public:
    using Clock = std::function<double()>;      // seconds, never going back
    using Sleeper = std::function<void(double)>;  // sleeps about that many seconds

    FramePacer(double fps, Clock now, Sleeper sleep);
    // The steady clock and the thread's sleep.
    explicit FramePacer(double fps);

    // Call once a frame, after the frame is shown: sleeps until the next frame is due.
    void wait();
    double period() const { return period_; }

  private:
    double period_;
    Clock now_;
    Sleeper sleep_;
    double due_ = -1;
};
