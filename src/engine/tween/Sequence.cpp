/*
 * Plays several tweens on one timeline by giving each a start time and moving it to its own local
 * time at every look. The methods that place an item go through add, which takes the tween over
 * from Tweens and stretches duration_. The sequence itself runs through the same advance and
 * gotoTime as a plain tween, and these call render here.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/PropertyTween.h"

namespace engine {
namespace {
// A zero-length tween that runs a callback when the sequence passes its position.
class CallbackItem : public Tween {
  public:
    // With a zero duration gotoTime finishes on the first look, so onComplete serves as the
    // callback.
    explicit CallbackItem(Callback cb) : Tween(0) { onComplete(std::move(cb)); }

  protected:
    void render(float, int) override {}
};
class IntervalItem : public Tween {
  public:
    explicit IntervalItem(float d) : Tween(d) {}

  protected:
    void render(float, int) override {}
};
}  // namespace

void Sequence::add(float at, const TweenPtr& t) {
    if (!t) return;
    if (t->isNested() || t.get() == this) {
        Log::warn("tween added to a second sequence; ignored");
        return;
    }
    // Tweens leaves nested tweens out of its pass, so this one is not advanced twice.
    t->nested_ = true;
    float full = t->fullDuration();
    if (full == std::numeric_limits<float>::infinity()) {
        Log::warn("endless tween in a sequence plays one loop");
        full = t->duration();
    }
    // Delay and length are read now, so set them before adding. Placed at 2 with a delay of 0.5
    // and a length of 1, the item stretches the sequence to 3.5.
    items_.push_back(Item{at, t->delay(), t});
    duration_ = std::max(duration_, at + t->delay() + full);
}

Sequence& Sequence::append(const TweenPtr& t) {
    // Taken before add raises duration_, so a following join starts alongside this tween, not
    // after it.
    lastStart_ = duration_;
    add(duration_, t);
    return *this;
}

Sequence& Sequence::join(const TweenPtr& t) {
    add(lastStart_, t);
    return *this;
}

Sequence& Sequence::insert(float at, const TweenPtr& t) {
    lastStart_ = at < 0 ? 0 : at;
    add(lastStart_, t);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) { return append(std::make_shared<IntervalItem>(seconds)); }

Sequence& Sequence::prependInterval(float seconds) {
    if (seconds <= 0) return *this;
    for (auto& it : items_) it.start += seconds;
    duration_ += seconds;
    lastStart_ += seconds;
    return *this;
}

Sequence& Sequence::appendCallback(Callback cb) {
    lastStart_ = duration_;
    add(duration_, std::make_shared<CallbackItem>(std::move(cb)));
    return *this;
}

Sequence& Sequence::insertCallback(float at, Callback cb) {
    add(at < 0 ? 0 : at, std::make_shared<CallbackItem>(std::move(cb)));
    return *this;
}

void Sequence::rewind() {
    Tween::rewind();
    // reached is kept, so render can still put items ahead of the playhead back to their start.
    for (auto& it : items_) it.shown = Shown::Nothing;
}

void Sequence::prefetch() const {
    Tween::prefetch();
    if (!items_.empty()) {
        __builtin_prefetch(items_.data());
        __builtin_prefetch(reinterpret_cast<const char*>(items_.data()) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(items_.data()) + 128);
    }
}

void Sequence::render(float localTime, int loopIndex) {
    if (loopIndex != lastLoop_) {
        // A new loop: items rewind so their callbacks run again.
        lastLoop_ = loopIndex;
        // Goes backwards so that, where two items write the same property, the earlier one writes
        // last and its start value stands.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (it->reached) {
                it->tween->rewind();
                it->tween->gotoTime(0);
                it->reached = false;
                it->shown = Shown::Start;
            }
        }
    }
    for (auto& it : items_) {
        // gotoTime does not apply the delay, so it is taken off here: local time 3, start 2 and
        // delay 0.5 give 0.5.
        float t = localTime - it.start - it.delay;
        if (t < 0) {
            // Back before an item already played: it shows its start once.
            if (it.reached && it.shown != Shown::Start) {
                it.tween->gotoTime(0);
                it.shown = Shown::Start;
            }
            continue;
        }
        if (it.shown == Shown::End && t >= it.length) continue;
        Tween& tw = *it.tween;
        it.reached = true;
        float full = tw.fullDuration();
        if (full == std::numeric_limits<float>::infinity()) full = tw.duration();
        if (t < full) {
            tw.gotoTime(t);
            it.shown = Shown::Between;
        } else {
            tw.gotoTime(full);
            it.shown = Shown::End;
            it.length = full;
        }
    }
}

}  // namespace engine
