/*
 * Keeps, per energy kind, pointers to counters that the owning mode holds. A lookup succeeds only
 * once its three pointers are set, so callers can dereference them; save may still be empty.
 */
#include "modes/shared/EnergyInfinite.h"

#include <map>

namespace {
std::map<int, EnergyInfiniteCounters>& all() {
    static std::map<int, EnergyInfiniteCounters> m;
    return m;
}
}  // namespace

void EnergyInfinite::provide(int energyType, EnergyInfiniteCounters counters) {
    all()[energyType] = std::move(counters);
}

const EnergyInfiniteCounters* EnergyInfinite::counters(int energyType) {
    auto it = all().find(energyType);
    if (it == all().end() || !it->second.lookedCount || !it->second.infinite || !it->second.lastTime) return nullptr;
    return &it->second;
}

void EnergyInfinite::reset() { all().clear(); }
