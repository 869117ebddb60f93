#pragma once
// The frame driver. Modules hook into the phases of a frame; tests call step(dt), the app runs loop().
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

namespace engine {

// Phases of one frame, run in this order.
enum class FramePhase : int {
    Input = 0,    // input events from the window or a script
    Completions,  // main-thread completions posted by loads, web replies, host replies
    PreUpdate,    // the game's bus drain
    Timers,       // the timer list, on unscaled time
    Update,       // component update
    Physics,      // physics step and contacts
    LateUpdate,   // component lateUpdate
    Tweens,       // tweens
    EndOfFrame,   // deferred destroys
    Render,       // drawing (the app only)
    Count
};

class Engine {
  public:
    using Hook = std::function<void()>;

    static Engine& instance();

    Clock& clock() { return clock_; }
    Random& random() { return random_; }

    // Runs one frame of real duration dt (seconds).
    void step(double dt);
    // Steps frames at real time until quit is requested (pacing to the target frame rate when > 0).
    void loop();

    // Adds a hook to a phase; lower order runs first, equal orders run in the order added.
    int addHook(FramePhase phase, Hook hook, int order = 0);
    void removeHook(int id);

    // Runs fn on the main thread during the next frame's Completions phase. Safe from any thread.
    void post(std::function<void()> fn);
    // Runs the posted completions now (tests; also used by step).
    void runPosted();

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    void requestQuit(int code = 0) {
        quit_ = true;
        exitCode_ = code;
    }
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    // Clears hooks, posted work and the clock (tests). Modules that hooked themselves in compare
    // resetCount() to know they must hook in again.
    void reset();
    uint64_t resetCount() const { return resetCount_; }

  private:
    struct HookEntry {
        int id;
        int order;
        uint64_t seq;
        Hook fn;
        bool removed = false;
    };
    Clock clock_;
    Random random_;
    std::vector<std::shared_ptr<HookEntry>> hooks_[static_cast<int>(FramePhase::Count)];
    int nextHookId_ = 1;
    uint64_t seq_ = 0;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    int targetFrameRate_ = 60;
    bool quit_ = false;
    int exitCode_ = 0;
    int runningDepth_ = 0;
    uint64_t resetCount_ = 0;
};

}  // namespace engine
