#pragma once
// A delayed or repeating callback on the shared timer list (real time), optionally bound to an owner:
// once the owner is destroyed the timer stops by itself and never calls back again.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "framework/core/TimerList.h"

class Timer : public std::enable_shared_from_this<Timer> {
    struct Token {};

  public:
    using Action = std::function<void()>;
    using TimerAction = std::function<void(Timer&)>;

    Timer(Token) {}

    static std::shared_ptr<Timer> create(float interval, int repeat, Action callback,
                                         const engine::Object* caller = nullptr, bool autoStart = true);
    static std::shared_ptr<Timer> create(float interval, int repeat, TimerAction callback,
                                         const engine::Object* caller = nullptr, bool autoStart = true);

    void init(float interval, int repeat, Action callback, const engine::Object* caller, bool autoStart);
    void start();
    void stop();
    // On the list now.
    bool isRunning() const;
    // False once the owner died: the timer can no longer start.
    bool isValid() const { return _callback != nullptr; }

    static std::shared_ptr<Timer> callLater(float time, Action callback,
                                            const engine::Object* caller = nullptr);
    static std::shared_ptr<Timer> callLater(float time, TimerAction callback,
                                            const engine::Object* caller = nullptr);
    static std::shared_ptr<Timer> callLoop(float delta, Action callback,
                                           const engine::Object* caller = nullptr);
    static std::shared_ptr<Timer> callLoop(float delta, TimerAction callback,
                                           const engine::Object* caller = nullptr);
    static std::shared_ptr<Timer> callLoop(float delta, int repeat, Action callback,
                                           const engine::Object* caller = nullptr);
    static std::shared_ptr<Timer> callLoop(float delta, int repeat, TimerAction callback,
                                           const engine::Object* caller = nullptr);
    static std::shared_ptr<Timer> callLoopFrame(Action callback, const engine::Object* caller = nullptr);
    static std::shared_ptr<Timer> callLoopFrame(TimerAction callback, const engine::Object* caller = nullptr);

    TimerList::Callback _callback;
    float interval = 0;
    int repeat = 0;
};
