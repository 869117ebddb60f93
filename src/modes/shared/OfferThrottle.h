#pragma once
// The game-time gate of the run offers (golden egg, super gun, free coins): a remote list gives the
// chance in percent at [0], the least gap since the last offer at [1] and the least game time at
// minTimeIndex.
#include <cstddef>

#include "framework/data/CfgField.h"

namespace OfferThrottle {

// Game time in seconds since start.
float now();
// True when the list reaches minTimeIndex, time is past the least game time and the gap since last,
// and the chance roll passes.
bool ready(const db::cfg_ints& list, size_t minTimeIndex, float lastTime, float time);
// ready() at the current game time; on true lastTime takes it.
bool take(const db::cfg_ints& list, size_t minTimeIndex, float& lastTime);
// The 1..6 cycle of an offer count.
inline int nextCount(int count) { return count >= 6 ? 1 : count + 1; }

}  // namespace OfferThrottle
