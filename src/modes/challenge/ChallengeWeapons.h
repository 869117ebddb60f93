#pragma once
// The numbers of the challenge weapons: the level row of a weapon, damage, fire interval and range,
// and the volley's extras from equipment. Every table is read clamped: a level past a table's end
// takes its last row.
namespace db {
struct challenge_bullet_level_db;
}

class ChallengeWeapons {
  public:
    // The row of weapon id at its run level (0 when not owned), clamped to the group.
    static const db::challenge_bullet_level_db* levelRow(int id);
    // A: the attack level's ratio; P: the bullet power level's (item "12").
    static float atkRatio();
    static float powerRatio();
    // floor(A x atkNum x P x row(id).power).
    static int baseDamage(int id, int atkNum);
    // H: 1 + the hat's attack bonus, 1 without a hat.
    static float hatFactor();
    // X: the talisman piece's extra volley projectiles.
    static int extraVolley();
    // Interval and range of weapon id at the hero's rate and range levels, with the blessings.
    static float interval(int id, int rateLevel);
    static float range(int id, int rangeLevel);
};
