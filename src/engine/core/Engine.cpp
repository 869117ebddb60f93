/*
 * Runs a frame as one clock advance followed by the hooks of each phase in enum order, with posted
 * work run just ahead of the Completions hooks. Hooks sit in per-phase lists of shared entries,
 * and removal only marks an entry until step sweeps the lists at its end. Only the posted queue
 * has a lock, so hooks and the clock belong to the thread that steps.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

Engine& Engine::instance() {
    static Engine engine;
    return engine;
}

int Engine::addHook(FramePhase phase, Hook hook, int order) {
    auto& list = hooks_[static_cast<int>(phase)];
    auto e = std::make_shared<HookEntry>(HookEntry{nextHookId_++, order, seq_++, std::move(hook)});
    // The list stays sorted by order, then seq: a new hook of order 0 lands after the existing
    // zeros and before a 5.
    auto pos = std::upper_bound(list.begin(), list.end(), e, [](const auto& a, const auto& b) {
        return a->order != b->order ? a->order < b->order : a->seq < b->seq;
    });
    list.insert(pos, std::move(e));
    return nextHookId_ - 1;
}

void Engine::removeHook(int id) {
    for (auto& list : hooks_) {
        for (auto& e : list) {
            if (e->id == id) e->removed = true;
        }
    }
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::runPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        // The swap lets tasks run without the lock, so a task may call post; what it adds waits
        // for the next runPosted.
        work.swap(posted_);
    }
    for (auto& fn : work) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::error(str("posted task threw: ", e.what()));
        }
    }
}

void Engine::step(double dt) {
    clock_.advance(dt);
    ++runningDepth_;
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) {
        if (p == static_cast<int>(FramePhase::Completions)) runPosted();
        // Hooks added during the phase run from the next frame on.
        auto snapshot = hooks_[p];
        for (auto& entry : snapshot) {
            // The snapshot shares its entries with the list, so a hook removed earlier in this
            // phase is seen here and skipped.
            if (entry->removed) continue;
            try {
                entry->fn();
            } catch (const std::exception& e) {
                Log::error(str("frame hook threw: ", e.what()));
            }
        }
    }
    --runningDepth_;
    for (auto& list : hooks_) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->removed; }),
                   list.end());
    }
}

void Engine::loop() {
    using clk = std::chrono::steady_clock;
    auto last = clk::now();
    while (!quit_) {
        auto frameStart = clk::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        step(dt);
        if (targetFrameRate_ > 0) {
            // At 60 frames per second the budget is about 16.7 ms, so a frame that used 10 sleeps
            // about 6.7.
            auto budget = std::chrono::duration<double>(1.0 / targetFrameRate_);
            auto used = clk::now() - frameStart;
            if (used < budget) std::this_thread::sleep_for(budget - used);
        }
    }
}

void Engine::reset() {
    for (auto& list : hooks_) list.clear();
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        posted_.clear();
    }
    clock_.reset();
    // Clock::reset keeps the time scale, so it is set back here.
    clock_.setTimeScale(1);
    random_.setSeed(1);
    targetFrameRate_ = 60;
    quit_ = false;
    exitCode_ = 0;
    ++resetCount_;
}

}  // namespace engine
