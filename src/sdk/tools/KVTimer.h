#pragma once
// A timer on the SDK timer list. With a caller, the timer stops itself (without running) once the
// caller is gone and cannot be started again. A KVTimer is a handle: copies share one timer.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Object.h"

namespace KVSDK {

class KVTimer {
  public:
    using Callback = std::function<void()>;
    using TimerCallback = std::function<void(KVTimer&)>;
    using Ptr = std::shared_ptr<KVTimer>;

    static Ptr callLater(double time, Callback callback, const engine::Object* caller = nullptr);
    static Ptr callLoop(double delta, Callback callback, const engine::Object* caller = nullptr);
    static Ptr callLoop(double delta, int repeat, Callback callback, const engine::Object* caller = nullptr);
    static Ptr callLoopFrame(Callback callback, const engine::Object* caller = nullptr);
    static Ptr callLaterT(double time, TimerCallback callback, const engine::Object* caller = nullptr);
    static Ptr callLoopT(double delta, TimerCallback callback, const engine::Object* caller = nullptr);

    KVTimer(double interval, int repeat, Callback callback, const engine::Object* caller, bool autoStart);

    void start();
    void stop();
    bool running() const;
    double interval() const;
    int repeat() const;

  private:
    struct State;
    explicit KVTimer(std::shared_ptr<State> st) : st_(std::move(st)) {}
    static void run(const std::shared_ptr<State>& st);
    std::shared_ptr<State> st_;
};

}  // namespace KVSDK
