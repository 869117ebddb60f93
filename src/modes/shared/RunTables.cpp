/*
 * Looks up gun numbers by item amount or level, with a fixed fallback wherever a row is missing.
 */
#include "modes/shared/RunTables.h"

#include <algorithm>

#include "framework/data/db.h"
#include "modes/shared/CustomItemCounter.h"

int RunTables::basePower() {
    // The amount is the row key as it stands, without the clamping used for rate and range.
    auto* row = db::get_bullet_power_db(std::to_string(CustomItemCounter::itemAmount("10")));
    return row ? row->basePower : 0;
}

float RunTables::shootInterval(int rateLevel) {
    auto* base = clampedRow(db::get_bullet_rate_base_db_map(), CustomItemCounter::itemAmount("11"));
    auto* rate = clampedRow(db::get_bullet_rate_db_map(), rateLevel);
    return (base ? base->baseRate : 0.5f) * (rate ? rate->rate : 1.0f);
}

float RunTables::shootRange(int rangeLevel) {
    auto* row = clampedRow(db::get_bullet_range_db_map(), rangeLevel);
    return row ? row->range : 18.0f;
}

int RunTables::dandaoIdx(const std::string& gunDbId, int gain) {
    auto* gun = db::get_gun_db(gunDbId);
    int idx = 1;
    if (!gun) return idx;
    for (size_t i = 0; i < gun->bulletMaterials.size(); ++i) {
        // The last threshold reached decides: with 10, 20 and 30, a gain of 25 gives 3.
        if (gain >= gun->bulletMaterials[i]) idx = static_cast<int>(i) + 2;
    }
    return idx;
}
