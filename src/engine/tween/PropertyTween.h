#pragma once
// Tweens one value from its current state (read when the tween starts) to an end value.
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"

namespace engine {

inline float lerpValue(float a, float b, float p) { return a + (b - a) * p; }
inline double lerpValue(double a, double b, float p) { return a + (b - a) * p; }
inline int lerpValue(int a, int b, float p) {
    return a + static_cast<int>(std::lround(static_cast<double>(b - a) * p));
}
inline glm::vec2 lerpValue(const glm::vec2& a, const glm::vec2& b, float p) { return a + (b - a) * p; }
inline glm::vec3 lerpValue(const glm::vec3& a, const glm::vec3& b, float p) { return a + (b - a) * p; }
inline glm::quat lerpValue(const glm::quat& a, const glm::quat& b, float p) { return glm::slerp(a, b, p); }

template <typename T>
class PropertyTween : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    PropertyTween(Getter get, Setter set, T end, float duration)
        : Tween(duration), end_(end), get_(std::move(get)), set_(std::move(set)) {}

    // The end value is start + the given value.
    PropertyTween& setRelative(bool relative) {
        relative_ = relative;
        return *this;
    }
    // Start from this value instead of the current one.
    PropertyTween& from(T start) {
        hasFrom_ = true;
        fromValue_ = start;
        return *this;
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return endResolved_; }

  protected:
    // The tweened value, through the getter and setter unless a subclass reaches it directly.
    virtual T read() { return get_ ? get_() : T{}; }
    virtual void write(const T& v) {
        if (set_) set_(v);
    }
    void capture() override {
        start_ = hasFrom_ ? fromValue_ : read();
        if constexpr (std::is_same_v<T, glm::quat>) {
            endResolved_ = relative_ ? start_ * end_ : end_;
        } else {
            endResolved_ = relative_ ? start_ + end_ : end_;
        }
    }
    void render(float localTime, int) override {
        write(lerpValue(start_, endResolved_, easedProgress(localTime)));
    }

  private:
    // What render reads first, next to the tween's own fields.
    T start_{};
    T endResolved_{};
    T end_;
    T fromValue_{};
    bool hasFrom_ = false;
    bool relative_ = false;
    Getter get_;
    Setter set_;
};

// A tween whose look is computed by a function of (linear progress, eased progress), with an optional
// capture run when it starts: jumps, shakes, punches and spins are built on it.
class CurveTween : public Tween {
  public:
    using Capture = std::function<void()>;
    using Apply = std::function<void(float linear, float eased)>;
    CurveTween(float duration, Capture capture, Apply apply)
        : Tween(duration), capture_(std::move(capture)), apply_(std::move(apply)) {}

  protected:
    void capture() override {
        if (capture_) capture_();
    }
    void render(float localTime, int) override {
        float linear = duration_ > 0 ? localTime / duration_ : 1;
        if (apply_) apply_(linear, easedProgress(localTime));
    }

  private:
    Capture capture_;
    Apply apply_;
};

}  // namespace engine
