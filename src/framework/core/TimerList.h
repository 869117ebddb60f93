#pragma once
// The shared timer list: run once per frame in the engine's Timers phase on real (unscaled) time.
// An entry fires at most once per frame; a new entry joins at the end of the next update.
#include <functional>
#include <memory>
#include <vector>

class TimerList {
  public:
    using Callback = std::shared_ptr<std::function<void()>>;

    static TimerList& inst();

    // Adds cb (a no-op when it is already listed). keepAlive is held while the entry is listed.
    void add(const Callback& cb, float interval, int repeat, std::shared_ptr<void> keepAlive = nullptr);
    void remove(const Callback& cb);
    bool has(const Callback& cb) const;

    // One frame of the list with real duration dt.
    void update(double dt);

    // Hooks update into the engine's Timers phase (again after Engine::reset).
    void install();
    // Drops every entry and re-installs the hook (tests).
    void reset();

  private:
    struct Entry {
        Callback cb;
        float interval = 0;
        int repeat = 0;
        double elapsed = 0;
        bool removed = false;
        std::shared_ptr<void> keepAlive;
    };
    Entry* find(const Callback& cb) const;

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> pending_;
    int hookId_ = 0;
};
