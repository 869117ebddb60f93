/*
 * Fires callbacks at intervals from one shared list, driven by an engine frame hook that the first
 * add installs. add puts an entry in pending_; update fires what is due in entries_ and then takes
 * in the pending ones. remove only marks an entry, so callbacks may add and remove timers while
 * the list is being walked.
 */
#include "framework/core/TimerList.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

TimerList& TimerList::inst() {
    static TimerList list;
    return list;
}

TimerList::Entry* TimerList::find(const Callback& cb) const {
    for (auto* v : {&entries_, &pending_}) {
        for (auto& e : *v) {
            if (!e->removed && e->cb == cb) return e.get();
        }
    }
    return nullptr;
}

void TimerList::add(const Callback& cb, float interval, int repeat, std::shared_ptr<void> keepAlive) {
    if (!cb || find(cb)) return;
    if (hookId_ == 0) install();
    auto e = std::make_shared<Entry>();
    e->cb = cb;
    e->interval = interval;
    e->repeat = repeat;
    e->keepAlive = std::move(keepAlive);
    pending_.push_back(std::move(e));
}

void TimerList::remove(const Callback& cb) {
    if (Entry* e = find(cb)) {
        e->removed = true;
        e->keepAlive.reset();
    }
}

bool TimerList::has(const Callback& cb) const { return cb && find(cb) != nullptr; }

void TimerList::update(double dt) {
    // The copy shares ownership of the entries, so a callback that calls reset cannot free the
    // entry being run.
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        e->elapsed += dt;
        if (e->elapsed < e->interval) continue;
        e->elapsed -= e->interval;
        // A small overshoot is carried over to keep the rhythm: with interval 1, elapsed 1.02
        // leaves 0.02, but 1.5 starts again from 0.
        if (e->elapsed < 0 || e->elapsed > 0.03) e->elapsed = 0;
        // Keep the timer object alive through its own callback even when it leaves the list.
        auto keep = e->keepAlive;
        auto cb = e->cb;
        // Only a positive repeat counts down; 0 or less runs until removed. Marking the entry
        // before its last call lets the callback add itself again.
        if (e->repeat > 0 && --e->repeat == 0) {
            e->removed = true;
            e->keepAlive.reset();
        }
        try {
            (*cb)();
        } catch (const std::exception& ex) {
            engine::Log::error(engine::str("TimerList: callback threw: ", ex.what()));
        } catch (...) {
            engine::Log::error("TimerList: callback threw");
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                   entries_.end());
    for (auto& e : pending_) {
        if (!e->removed) entries_.push_back(std::move(e));
    }
    pending_.clear();
}

void TimerList::install() {
    auto& engine = engine::Engine::instance();
    // Dropping the earlier hook first keeps update from running twice in a frame.
    if (hookId_) engine.removeHook(hookId_);
    hookId_ = engine.addHook(engine::FramePhase::Timers,
                             [this] { update(engine::Engine::instance().clock().unscaledDeltaTime()); });
}

void TimerList::reset() {
    entries_.clear();
    pending_.clear();
    install();
}
