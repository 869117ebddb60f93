/*
 * Computes what the next power or fire-rate level costs and brings, and buys it. Each upgrade
 * method first builds the matching offer from the item amounts and tables, then checks the
 * balance, adds one level item and finally subtracts the coins. Free upgrades skip both the
 * balance check and the subtraction, but still need a next row and an item store.
 */
#include "modes/normal/GameUpgrade.h"

#include <climits>
#include <cmath>
#include <string_view>

#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/normal/NormalRun.h"
#include "modes/shared/RunFeedback.h"

namespace {

// In the default rounding mode nearbyint sends halves to the even neighbour: 12.5 becomes 12 and
// 13.5 becomes 14.
int roundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

// Inverts the interval, so a smaller baseRate shows as a larger number: 8 gives 12 and 4 gives 25.
// A missing row or a rate of 0 or less gives 0, which avoids the division.
int rateValue(const db::bullet_rate_base_db* row) {
    return row && row->baseRate > 0 ? roundEven(100.0 / row->baseRate) : 0;
}

// The row of the level above; none at the 32-bit limit, where the level cannot grow.
template <typename Row>
const Row* nextRow(int level, const Row* (*get)(std::string_view)) {
    if (level == INT_MAX) return nullptr;
    return get(std::to_string(level + 1));
}

// Checks the balance and shows the toast, but takes nothing; the callers subtract the cost
// themselves.
bool pay(int cost) {
    if (!mItem::Inst || GameUpgrade::coins() < cost) {
        RunFeedback::alertText("灵魄不足");
        return false;
    }
    return true;
}

}  // namespace

int GameUpgrade::coins() { return NormalRun::itemAmount("2"); }

GameUpgrade::Offer GameUpgrade::powerOffer() {
    Offer o;
    int level = NormalRun::itemAmount("10");
    auto* cur = db::get_bullet_power_db(std::to_string(level));
    auto* next = nextRow(level, db::get_bullet_power_db);
    if (!next) return o;
    o.available = true;
    o.cost = next->costCount;
    // Without a current row the shown power is 0, and the gain is then the whole basePower of the
    // next row.
    o.cur = cur ? cur->basePower : 0;
    o.gain = next->basePower - o.cur;
    return o;
}

GameUpgrade::Offer GameUpgrade::rateOffer() {
    Offer o;
    int level = NormalRun::itemAmount("11");
    auto* cur = db::get_bullet_rate_base_db(std::to_string(level));
    auto* next = nextRow(level, db::get_bullet_rate_base_db);
    if (!next) return o;
    // The shown rate is relative to row "1". With values of 20 at row 1, 25 now and 30 next, cur
    // is 5 and gain is 5.
    int base = rateValue(db::get_bullet_rate_base_db("1"));
    int c = rateValue(cur);
    o.available = true;
    o.cost = next->costCount;
    o.cur = c - base;
    o.gain = rateValue(next) - c;
    return o;
}

bool GameUpgrade::upgradePower(bool free) {
    Offer o = powerOffer();
    if (!o.available || !mItem::Inst) return false;
    if (!free && !pay(o.cost)) return false;
    mItem::Inst->addItem("10", 1, 7);
    if (!free) mItem::Inst->subItem("2", o.cost, 7);
    return true;
}

bool GameUpgrade::upgradeRate(bool free) {
    Offer o = rateOffer();
    if (!o.available || !mItem::Inst) return false;
    if (!free && !pay(o.cost)) return false;
    mItem::Inst->addItem("11", 1, -1);
    if (!free) mItem::Inst->subItem("2", o.cost, -1);
    return true;
}
