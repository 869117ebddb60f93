/*
 * Wraps a callback in a shared Action and lists it with TimerList, which does the actual timing.
 * That shared pointer is the timer's key for adding, removing and looking it up, and a null one
 * marks the timer invalid. The call helpers differ only in the interval and repeat count they pass
 * to create, and they start at once.
 */
#include "framework/core/Timer.h"

#include "engine/core/Log.h"

std::shared_ptr<Timer> Timer::create(float interval, int repeat, Action callback,
                                     const engine::Object* caller, bool autoStart) {
    // Shared ownership is required, as start calls shared_from_this.
    auto t = std::make_shared<Timer>(Token{});
    t->init(interval, repeat, std::move(callback), caller, autoStart);
    return t;
}

std::shared_ptr<Timer> Timer::create(float interval, int repeat, TimerAction callback,
                                     const engine::Object* caller, bool autoStart) {
    auto t = std::make_shared<Timer>(Token{});
    // A shared pointer captured here would make the timer own itself through its callback and
    // never be freed.
    Timer* self = t.get();
    // The list keeps the timer alive while it is listed, so the raw pointer is safe inside the call.
    t->init(
        interval, repeat, [self, cb = std::move(callback)] { cb(*self); }, caller, autoStart);
    return t;
}

void Timer::init(float interval_, int repeat_, Action callback, const engine::Object* caller,
                 bool autoStart) {
    interval = interval_;
    repeat = repeat_;
    // Without an owner the callback runs unconditionally. With one, it is wrapped in a check made
    // at every firing, so the owner may die at any time between two calls.
    if (caller) {
        if (!caller->isAlive()) {
            // An owner that is already gone makes the timer invalid from the start.
            _callback = nullptr;
        } else {
            engine::WeakRef<const engine::Object> owner(caller);
            Timer* self = this;
            _callback = std::make_shared<Action>([self, owner, cb = std::move(callback)] {
                if (owner) {
                    cb();
                } else {
                    TimerList::inst().remove(self->_callback);
                    self->_callback = nullptr;
                }
            });
        }
    } else {
        _callback = std::make_shared<Action>(std::move(callback));
    }
    if (autoStart) start();
}

void Timer::start() {
    // Reached when the owner was dead at creation or found dead at a firing; the timer cannot be
    // revived.
    if (!_callback) {
        engine::Log::warn("Timer已失效");
        return;
    }
    TimerList::inst().add(_callback, interval, repeat, shared_from_this());
}

// Only takes the timer off the list. The callback is kept, so start can list it again.
void Timer::stop() {
    if (_callback) TimerList::inst().remove(_callback);
}

bool Timer::isRunning() const { return TimerList::inst().has(_callback); }

std::shared_ptr<Timer> Timer::callLater(float time, Action cb, const engine::Object* caller) {
    return create(time, 1, std::move(cb), caller, true);
}
std::shared_ptr<Timer> Timer::callLater(float time, TimerAction cb, const engine::Object* caller) {
    return create(time, 1, std::move(cb), caller, true);
}
// Passes a repeat count of 0, which callers use for loops that end through stop, as the splash
// scene's waits do.
std::shared_ptr<Timer> Timer::callLoop(float delta, Action cb, const engine::Object* caller) {
    return create(delta, 0, std::move(cb), caller, true);
}
std::shared_ptr<Timer> Timer::callLoop(float delta, TimerAction cb, const engine::Object* caller) {
    return create(delta, 0, std::move(cb), caller, true);
}
std::shared_ptr<Timer> Timer::callLoop(float delta, int rep, Action cb, const engine::Object* caller) {
    return create(delta, rep, std::move(cb), caller, true);
}
std::shared_ptr<Timer> Timer::callLoop(float delta, int rep, TimerAction cb, const engine::Object* caller) {
    return create(delta, rep, std::move(cb), caller, true);
}
// An interval of 0.001 s is shorter than a frame (about 0.017 s at 60 per second), so the callback
// is due again by the next one.
std::shared_ptr<Timer> Timer::callLoopFrame(Action cb, const engine::Object* caller) {
    return create(0.001f, 0, std::move(cb), caller, true);
}
std::shared_ptr<Timer> Timer::callLoopFrame(TimerAction cb, const engine::Object* caller) {
    return create(0.001f, 0, std::move(cb), caller, true);
}
