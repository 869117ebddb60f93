#pragma once
// A timed animation: a property tween, a custom curve or a sequence of them. Tweens are created
// through Tweens (which plays them every frame) and configured with the chainable setters.
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    using Callback = std::function<void()>;

    explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& setEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& setDelay(float seconds) {
        delay_ = seconds < 0 ? 0 : seconds;
        return *this;
    }
    // loops < 0 plays for ever.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& setId(std::string id) {
        extras().id = std::move(id);
        return *this;
    }
    // Kill-by-target key; a tween whose target object is destroyed dies silently.
    Tween& setTarget(const Object* target);
    Tween& setTargetKey(const void* key) {
        targetKey_ = key;
        return *this;
    }
    // Advance on unscaled (real) time instead of game time.
    Tween& setUnscaled(bool unscaled) {
        unscaled_ = unscaled;
        return *this;
    }
    // When false the tween stays alive at its end (it can be restarted) until killed.
    Tween& setAutoKill(bool autoKill) {
        autoKill_ = autoKill;
        return *this;
    }
    Tween& onStart(Callback cb) {
        extras().onStart = std::move(cb);
        return *this;
    }
    Tween& onUpdate(Callback cb) {
        extras().onUpdate = std::move(cb);
        return *this;
    }
    Tween& onStepComplete(Callback cb) {
        extras().onStepComplete = std::move(cb);
        return *this;
    }
    Tween& onComplete(Callback cb) {
        extras().onComplete = std::move(cb);
        return *this;
    }
    Tween& onKill(Callback cb) {
        extras().onKill = std::move(cb);
        return *this;
    }

    void pause() { playing_ = false; }
    void play() { playing_ = true; }
    bool isPlaying() const { return playing_ && !killed_; }
    // Back to the beginning, delay included, and playing.
    void restart();
    // Stops the tween; with complete it first jumps to its end and runs its completion.
    void kill(bool complete = false);
    // Jumps to the end (of all loops) and runs the completion.
    void complete();

    bool isActive() const { return !killed_; }
    bool isComplete() const { return completed_; }
    bool isNested() const { return nested_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    // Length of all loops without the delay; infinity for endless loops.
    float fullDuration() const {
        return loops_ < 0 ? std::numeric_limits<float>::infinity() : duration_ * static_cast<float>(loops_);
    }
    float elapsed() const { return elapsed_; }
    int loops() const { return loops_; }
    const std::string& id() const;
    const void* targetKey() const { return targetKey_; }
    Ease ease() const { return ease_; }
    bool targetGone() const { return hasTargetObject_ && !targetAlive_; }

    // Asks for what playing this tween reads beyond its own first bytes (Tweens calls it some tweens
    // ahead, so their memory arrives while others play).
    virtual void prefetch() const { targetAlive_.prefetch(4); }
    // Moves the tween forward by dt of its own clock (delay first). Used by Tweens.
    void advance(float dt);
    // Shows the tween at time t after its delay (loops included). Used by sequences.
    void gotoTime(float t);
    // Forgets progress (loops, completion) but keeps captured start values.
    virtual void rewind();

  protected:
    // Captures start values the first time the tween starts.
    virtual void capture() {}
    // Shows the state at localTime in [0, duration] within loop loopIndex.
    virtual void render(float localTime, int loopIndex) = 0;
    float easedProgress(float localTime) const;

    friend class Sequence;
    float duration_;
    bool nested_ = false;

  private:
    // What most tweens never set, kept apart so the fields read every frame sit together.
    struct Extras {
        std::string id;
        Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
    };
    Extras& extras();
    void call(Callback Extras::*cb);

    float delay_ = 0;
    int loops_ = 1;
    int completedLoops_ = 0;
    int lastIndex_ = 0;
    float elapsed_ = 0;
    Ease ease_ = Ease::Unset;
    LoopType loopType_ = LoopType::Restart;
    bool hasTargetObject_ = false;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool killed_ = false;
    bool started_ = false;
    bool completed_ = false;
    WeakRef<const Object> targetAlive_;
    const void* targetKey_ = nullptr;
    std::unique_ptr<Extras> extras_;

    friend class Tweens;
    bool isUnscaled() const { return unscaled_; }
    bool autoKill() const { return autoKill_; }
};

}  // namespace engine
