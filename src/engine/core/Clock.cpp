/*
 * Scaled and unscaled time both grow from the same clamped delta, so by default a one-second stall
 * adds a third of a second.
 */
#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::advance(double realDt) {
    double dt = std::clamp(realDt, 0.0, maxDeltaTime_);
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

void Clock::reset() {
    double scale = timeScale_;
    double maxDt = maxDeltaTime_;
    *this = Clock();
    timeScale_ = scale;
    maxDeltaTime_ = maxDt;
}

}  // namespace engine
