#pragma once
// The unlimited-energy offer counts videos and grants the day of unlimited energy on the counters of
// the mode that owns the energy kind; each mode supplies its own.
#include <cstdint>
#include <functional>

struct EnergyInfiniteCounters {
    int* lookedCount = nullptr;    // videos watched towards it since start
    bool* infinite = nullptr;      // unlimited today
    int64_t* lastTime = nullptr;   // local-clock seconds of the day it was won
    std::function<void()> save;    // writes the owner's record
};

class EnergyInfinite {
  public:
    // energyType 0 normal energy, 1 challenge energy.
    static void provide(int energyType, EnergyInfiniteCounters counters);
    // Null while no mode supplies that kind.
    static const EnergyInfiniteCounters* counters(int energyType);
    static void reset();
};
