#pragma once
// The SDK's own timer list: entries keyed by an id, run on unscaled time during the engine's Timers
// phase. An entry runs at most once per frame; repeat 0 means without end.
#include <cstdint>
#include <functional>
#include <map>

namespace KVSDK {

class KVTimerList {
  public:
    using Callback = std::function<void()>;

    static int Add(double interval, int repeat, Callback callback);
    static bool Exists(int id);
    static void Remove(int id);
    // Runs the due entries (the engine hook calls it; tests may too).
    static void tick(double now);
    // Drops every entry and the engine hook.
    static void clear();

  private:
    struct Entry {
        double interval;
        int remaining;  // 0: without end
        double due;
        Callback callback;
    };
    static void ensureHook();
    static std::map<int, Entry>& entries();
};

}  // namespace KVSDK
