#pragma once
// Creates and plays tweens: every live top-level tween advances once a frame in the Tweens phase.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/PropertyTween.h"
#include "engine/tween/Sequence.h"

namespace engine {

class Tweens {
  public:
    template <typename T>
    using PropertyPtr = std::shared_ptr<PropertyTween<T>>;

    // A tween of any value from its current state to end.
    template <typename T>
    static PropertyPtr<T> to(std::function<T()> get, std::function<void(const T&)> set, T end,
                             float duration) {
        auto t = std::make_shared<PropertyTween<T>>(std::move(get), std::move(set), end, duration);
        add(t);
        return t;
    }
    // A float from one value to another, the setter called each step.
    static PropertyPtr<float> value(float from, float to, float duration, std::function<void(float)> set);
    // An integer counter, the setter called each step with the rounded value.
    static PropertyPtr<int> valueInt(int from, int to, float duration, std::function<void(int)> set);
    static std::shared_ptr<CurveTween> curve(float duration, CurveTween::Capture capture,
                                             CurveTween::Apply apply);
    // An empty sequence, playing from the next frame.
    static SequencePtr sequence();
    // A tween that does nothing for a while and then completes (a tween-time delay).
    static TweenPtr delay(float seconds, Tween::Callback done);

    // Position shake: offsets of up to strength, vibrato changes per second, direction changes within
    // randomness degrees, fading out. apply gets the offset to add to the start position.
    static std::shared_ptr<CurveTween> shake(float duration, glm::vec3 strength, int vibrato,
                                             float randomness, bool fadeOut,
                                             std::function<void(const glm::vec3&)> apply);
    // Punch: an oscillation around the start along punch, vibrato times, decaying; elasticity 0..1.
    static std::shared_ptr<CurveTween> punch(float duration, glm::vec3 punch, int vibrato, float elasticity,
                                             std::function<void(const glm::vec3&)> apply);
    // Jump: from the start to end in hops of the given height; apply gets the position.
    static std::shared_ptr<CurveTween> jump(std::function<glm::vec3()> get, glm::vec3 end, float height,
                                            int hops, float duration,
                                            std::function<void(const glm::vec3&)> apply);

    // Advances every live tween; called by the frame hook (tests may call it directly).
    static void update(float scaledDt, float unscaledDt);
    // Stops tweens; with complete they first jump to their end. Each returns how many were killed.
    static int killAll(bool complete = false);
    static int kill(const void* targetKey, bool complete = false);
    static int killById(const std::string& id, bool complete = false);
    // Pauses or resumes every live tween; timers and the rest of the frame go on.
    static void pauseAll();
    static void playAll();
    // Pauses or resumes the top-level tweens of one target; returns how many it touched.
    static int pause(const void* targetKey);
    static int play(const void* targetKey);
    static bool isTweening(const void* targetKey);
    static int activeCount();

    // Room reserved for this many tweens and sequences; more still work.
    static void setCapacity(int tweens, int sequences);
    static int tweenCapacity();
    static int sequenceCapacity();

    // Hooks the manager into the engine's Tweens phase (done on first use; again after Engine::reset).
    static void install();
    // Drops every tween without callbacks (tests).
    static void reset();

    static void add(const TweenPtr& t);
};

}  // namespace engine
