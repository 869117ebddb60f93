#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/PropertyTween.h"

namespace engine {
namespace {
// A zero-length tween that runs a callback when the sequence passes its position.
class CallbackItem : public Tween {
  public:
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
    t->nested_ = true;
    float full = t->fullDuration();
    if (full == std::numeric_limits<float>::infinity()) {
        Log::warn("endless tween in a sequence plays one loop");
        full = t->duration();
    }
    items_.push_back(Item{at, t});
    duration_ = std::max(duration_, at + t->delay() + full);
}

Sequence& Sequence::append(const TweenPtr& t) {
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

void Sequence::render(float localTime, int loopIndex) {
    if (loopIndex != lastLoop_) {
        // A new loop: items rewind so their callbacks run again.
        lastLoop_ = loopIndex;
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (it->reached) {
                it->tween->rewind();
                it->tween->gotoTime(0);
                it->reached = false;
            }
        }
    }
    for (auto& it : items_) {
        float t = localTime - it.start - it.tween->delay();
        if (t < 0) {
            if (it.reached) it.tween->gotoTime(0);
            continue;
        }
        float full = it.tween->fullDuration();
        if (full == std::numeric_limits<float>::infinity()) full = it.tween->duration();
        it.reached = true;
        it.tween->gotoTime(std::min(t, full));
    }
}

}  // namespace engine
