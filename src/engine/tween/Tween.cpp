/*
 * Runs the clock and the life of a tween: delay, loops, completion, kill and callbacks. advance
 * adds frame time and passes what lies beyond the delay to gotoTime, which captures on the first
 * look, works out the loop and its local time, calls render and then fires the callbacks. A killed
 * tween stays dead, since restart, complete, advance and gotoTime return at once on killed_.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {
// An exception derived from std::exception is logged and stops here, so a failing callback does
// not end the pass over the other tweens.
void safeCall(const Tween::Callback& cb) {
    if (!cb) return;
    try {
        cb();
    } catch (const std::exception& e) {
        Log::error(str("tween callback threw: ", e.what()));
    }
}
}  // namespace

Tween::Extras& Tween::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

void Tween::call(Callback Extras::*cb) {
    if (extras_) safeCall((*extras_).*cb);
}

const std::string& Tween::id() const {
    static const std::string none;
    return extras_ ? extras_->id : none;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::setTarget(const Object* target) {
    targetKey_ = target;
    // Tells a tween that never had an object from one whose object is gone.
    hasTargetObject_ = target != nullptr;
    targetAlive_.reset(target);
    return *this;
}

float Tween::easedProgress(float localTime) const {
    // A zero-length tween counts as finished, which also avoids dividing by zero.
    if (duration_ <= 0) return 1;
    return evaluateEase(ease_, localTime / duration_);
}

void Tween::restart() {
    if (killed_) return;
    rewind();
    elapsed_ = 0;
    if (started_) render(0, 0);
    playing_ = true;
}

void Tween::rewind() {
    lastIndex_ = 0;
    completed_ = false;
    completedLoops_ = 0;
}

void Tween::kill(bool completeFirst) {
    if (killed_) return;
    if (completeFirst && !completed_) complete();
    // Set before onKill runs, so a kill from inside the callback returns at once.
    killed_ = true;
    call(&Extras::onKill);
}

void Tween::complete() {
    if (killed_ || completed_) return;
    float end = loops_ < 0 ? duration_ : fullDuration();
    elapsed_ = delay_ + end;
    gotoTime(end);
    if (!completed_) {  // endless loops: show the end of this loop and finish
        completed_ = true;
        call(&Extras::onComplete);
    }
}

void Tween::advance(float dt) {
    if (killed_ || !playing_ || completed_) return;
    if (targetGone()) {
        kill(false);
        return;
    }
    elapsed_ += dt;
    if (elapsed_ < delay_) return;
    gotoTime(elapsed_ - delay_);
}

void Tween::gotoTime(float t) {
    if (killed_ || targetGone()) return;
    if (t < 0) t = 0;
    if (!started_) {
        started_ = true;
        capture();
        call(&Extras::onStart);
    }
    int index;
    float local;
    bool done = false;
    if (duration_ <= 0) {
        index = loops_ < 0 ? 0 : loops_ - 1;
        local = duration_;
        done = loops_ >= 0;
    } else if (loops_ >= 0 && t >= fullDuration()) {
        index = loops_ - 1;
        local = duration_;
        done = true;
    } else {
        // With duration 1 and t = 2.5, index is 2 and local 0.5. Loops 0 and 1 show their ends
        // first if the last look was in loop 0, and onStepComplete catches up to two calls.
        index = static_cast<int>(std::floor(t / duration_));
        local = t - static_cast<float>(index) * duration_;
    }
    int finishedLoops = done ? index + 1 : index;
    // Loops passed over since the last look still show their end, so what happens there happens.
    for (int i = lastIndex_; i < index && i < lastIndex_ + 1000; ++i) {
        bool rev = loopType_ == LoopType::Yoyo && (i % 2 == 1);
        render(rev ? 0 : duration_, i);
    }
    lastIndex_ = index;
    bool reversed = loopType_ == LoopType::Yoyo && (index % 2 == 1);
    // An odd yoyo loop runs backwards: with duration 1, a local time of 0.25 shows 0.75.
    render(reversed ? duration_ - local : local, index);
    while (completedLoops_ < finishedLoops) {
        ++completedLoops_;
        call(&Extras::onStepComplete);
    }
    call(&Extras::onUpdate);
    if (done && !completed_) {
        completed_ = true;
        call(&Extras::onComplete);
    }
}

}  // namespace engine
