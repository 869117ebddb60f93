#pragma once
// The numbers of the arena's weapons: the level row of a weapon at its arena level, the attack
// ratio of the attack level, the main volley's power, and each weapon's interval and range at the
// hero's rate and range levels (the arena's own rate and range tables).
namespace db {
struct challenge_bullet_level_db;
}

class VedIdovWeapons {
  public:
    // The row of weapon id at its arena level, clamped to the group; null when it has none.
    static const db::challenge_bullet_level_db* levelRow(int id);
    // baseAtkRatio of the attack level row min(roleAtkLevel, rows); 1 without a row.
    static float atkRatio();
    // floor(ratio x (atkNum + extra)), extra = extraBullet1Power for a projectile of id 0.
    static int volleyPower(int atkNum, int projectileId);
    static float interval(int id, int rateLevel);
    static float range(int id, int rangeLevel);
};
