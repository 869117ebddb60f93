#pragma once
// The gun numbers every runner gun reads from the normal tables: the base power of the power item,
// the fire interval and range by level (clamped to their tables) and the trail index of a power gain
// over the thresholds of a gun_db row. The mode names the gun row (its stage's gunDbId).
#include <algorithm>
#include <string>

class RunTables {
  public:
    // bullet_power_db at the amount of item "10" (0 without a row).
    static int basePower();
    // baseRate at item "11" times rate at the rate level, both clamped to their tables.
    static float shootInterval(int rateLevel);
    static float shootRange(int rangeLevel);
    // 1, raised to i + 2 for each threshold i of gun_db[gunDbId].bulletMaterials the gain reaches.
    static int dandaoIdx(const std::string& gunDbId, int gain);
    // The row keyed clamp(level, 1, rows) of a level table; where that key is missing (a gap left
    // by a content update) the row at that place in table order. Null for a missing or empty table.
    template <class Map>
    static const typename Map::value_type* clampedRow(const Map* map, int level) {
        if (!map || map->empty()) return nullptr;
        int n = static_cast<int>(map->size());
        level = std::clamp(level, 1, n);
        if (const auto* row = map->get(std::to_string(level))) return row;
        return &(map->begin() + (level - 1))->second;
    }
};
