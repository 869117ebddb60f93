/*
 * Turns a delay or period into an entry on KVTimerList and keeps everything about the timer in a
 * State shared by its handles. Starting adds a closure that holds this State, so the timer goes on
 * even after the last handle is gone. Each firing passes through run, which checks the caller's
 * token first and then calls one of two callback kinds.
 */
#include "sdk/tools/KVTimer.h"

#include "engine/core/Log.h"
#include "sdk/tools/KVTimerList.h"

namespace KVSDK {

// A listId of 0 means not listed; an empty owner means no caller was given, which differs from one
// that has expired.
struct KVTimer::State {
    double interval = 0;
    int repeat = 0;
    int listId = 0;
    Callback user;
    TimerCallback userWithTimer;
    std::optional<std::weak_ptr<char>> owner;
    bool dropped = false;
};

KVTimer::KVTimer(double interval, int repeat, Callback callback, const engine::Object* caller, bool autoStart)
    : st_(std::make_shared<State>()) {
    st_->interval = interval;
    st_->repeat = repeat;
    st_->user = std::move(callback);
    if (caller) st_->owner = caller->aliveToken();
    if (autoStart) start();
}

void KVTimer::run(const std::shared_ptr<State>& st) {
    if (st->owner) {
        auto t = st->owner->lock();
        if (!t || !*t) {
            // Besides leaving the list, this releases both callbacks and whatever they captured,
            // and dropped makes later starts refuse.
            KVTimerList::Remove(st->listId);
            st->listId = 0;
            st->dropped = true;
            st->user = nullptr;
            st->userWithTimer = nullptr;
            return;
        }
    }
    if (st->userWithTimer) {
        // This temporary handle shares the State, so calling stop() on it inside the callback
        // stops the real timer.
        KVTimer handle(st);
        auto cb = st->userWithTimer;
        cb(handle);
    } else if (st->user) {
        auto cb = st->user;
        cb();
    }
}

void KVTimer::start() {
    if (st_->dropped) {
        engine::Log::warn("Timer已失效");
        return;
    }
    // A finished timer still has its old listId but no list entry, so it can be started again with
    // its full repeat count, even from its own last callback.
    if (running()) return;
    auto st = st_;
    st_->listId = KVTimerList::Add(st_->interval, st_->repeat, [st] { run(st); });
}

void KVTimer::stop() {
    if (st_->listId) KVTimerList::Remove(st_->listId);
    st_->listId = 0;
}

bool KVTimer::running() const { return st_->listId != 0 && KVTimerList::Exists(st_->listId); }
double KVTimer::interval() const { return st_->interval; }
int KVTimer::repeat() const { return st_->repeat; }

KVTimer::Ptr KVTimer::callLater(double time, Callback callback, const engine::Object* caller) {
    return std::make_shared<KVTimer>(time, 1, std::move(callback), caller, true);
}
KVTimer::Ptr KVTimer::callLoop(double delta, Callback callback, const engine::Object* caller) {
    return std::make_shared<KVTimer>(delta, 0, std::move(callback), caller, true);
}
KVTimer::Ptr KVTimer::callLoop(double delta, int repeat, Callback callback, const engine::Object* caller) {
    return std::make_shared<KVTimer>(delta, repeat, std::move(callback), caller, true);
}
KVTimer::Ptr KVTimer::callLoopFrame(Callback callback, const engine::Object* caller) {
    // One millisecond is shorter than a usual frame, so the entry comes due again by the next one.
    return std::make_shared<KVTimer>(0.001, 0, std::move(callback), caller, true);
}
KVTimer::Ptr KVTimer::callLaterT(double time, TimerCallback callback, const engine::Object* caller) {
    // Created unstarted because userWithTimer must be in place before the entry can fire.
    auto t = std::make_shared<KVTimer>(time, 1, nullptr, caller, false);
    t->st_->userWithTimer = std::move(callback);
    t->start();
    return t;
}
KVTimer::Ptr KVTimer::callLoopT(double delta, TimerCallback callback, const engine::Object* caller) {
    auto t = std::make_shared<KVTimer>(delta, 0, nullptr, caller, false);
    t->st_->userWithTimer = std::move(callback);
    t->start();
    return t;
}

}  // namespace KVSDK
