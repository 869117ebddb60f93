#pragma once
// Game time (scaled), real time (unscaled) and the frame counter, advanced once per frame.
#include <cstdint>

namespace engine {

class Clock {
  public:
    // Advances by one frame of real duration dt (seconds).
    void advance(double realDt);
    void reset();

    double time() const { return time_; }                  // scaled seconds since start
    double deltaTime() const { return deltaTime_; }        // scaled duration of the last frame
    double unscaledTime() const { return unscaledTime_; }  // real seconds since start
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    uint64_t frameCount() const { return frameCount_; }

    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Upper bound of one frame's delta, so a stall does not teleport the game.
    double maxDeltaTime() const { return maxDeltaTime_; }
    void setMaxDeltaTime(double v) { maxDeltaTime_ = v; }

  private:
    double time_ = 0;
    double deltaTime_ = 0;
    double unscaledTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double timeScale_ = 1;
    double maxDeltaTime_ = 1.0 / 3.0;
    uint64_t frameCount_ = 0;
};

}  // namespace engine
