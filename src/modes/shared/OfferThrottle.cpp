/*
 * Decides whether an offer may come now; take() stamps the time only on success, so a failed roll
 * does not restart the gap.
 */
#include "modes/shared/OfferThrottle.h"

#include "engine/core/Engine.h"
#include "framework/core/Tools.h"
#include "framework/data/rixa_db.h"

namespace OfferThrottle {

float now() { return static_cast<float>(engine::Engine::instance().clock().time()); }

bool ready(const db::cfg_ints& list, size_t minTimeIndex, float lastTime, float time) {
    if (list.size() <= minTimeIndex) return false;
    auto at = [&](size_t i) { return db::rixa_db::listAt(list, static_cast<long long>(i), 0); };
    // With {30, 60, 120}, index 2 and a last offer at 100, time 150 fails the gap, while 161 goes
    // on to the 30 % roll.
    return time > at(minTimeIndex) && time > lastTime + at(1) && Tools::randomEnable(at(0));
}

bool take(const db::cfg_ints& list, size_t minTimeIndex, float& lastTime) {
    float t = now();
    if (!ready(list, minTimeIndex, lastTime, t)) return false;
    lastTime = t;
    return true;
}

}  // namespace OfferThrottle
