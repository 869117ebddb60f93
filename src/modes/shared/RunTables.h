#pragma once
// The gun numbers every runner gun reads from the normal tables: the base power of the power item,
// the fire interval and range by level (clamped to their tables) and the trail index of a power gain
// over the thresholds of a gun_db row. The mode names the gun row (its stage's gunDbId).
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
    // The row key of a level clamped to 1 .. rows ("1" for an empty table).
    static std::string clampedKey(int rows, int level);
};
