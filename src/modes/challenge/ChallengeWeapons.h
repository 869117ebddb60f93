#pragma once
// The numbers of the challenge weapons: the level row of a weapon, damage, fire interval and range,
// and the volley's extras from equipment. Every table is read clamped: a level past a table's end
// takes its last row.
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/ScenePool.h"

#include "modes/shared/VolleyPattern.h"

namespace db {
struct challenge_bullet_level_db;
struct challenge_equip_db;
}  // namespace db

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
    // The same without blessings (the ghosts').
    static float bareInterval(int id, int rateLevel);
    static float bareRange(int id, int rangeLevel);
    // The row of the piece equipped in slot (1 hat, 2 weapon), null without one.
    static const db::challenge_equip_db* equippedRow(int slot);
    // Sideways offset of slot k of a row beside the hero: 0 | -0.5 first, then 0.5k on alternate sides.
    static float mirrorOffset(int k);

    // Split shot of n projectiles: +-15 for one (plus when positive), -15 15, -15 0 15, then the volley's.
    static std::vector<VolleyShot> splitShots(int n, bool positive);
    // A ghost's pop shot of n projectiles with the drawn turn y.
    static std::vector<VolleyShot> popShots(int n, float y);
    // A shooter's new projectile model: the pooled projectiles of poolKey are destroyed (not reused) and
    // shooting pauses until the model has loaded (dropped when the shooter is gone).
    template <class Shooter>
    static void swapModel(Shooter* shooter, const std::string& poolKey, const std::string& prefab) {
        shooter->bPauseShoot = true;
        while (engine::SceneObject* old = ScenePool::take(poolKey)) old->destroyImmediate();
        engine::WeakRef<Shooter> self(shooter);
        RunAssets::loadTemplate(prefab, 20, shooter->object(), [self](RunAssets::TemplatePtr t) {
            Shooter* me = self.get();
            if (!me) return;
            if (t) me->bulletPerfab = t;
            me->bPauseShoot = false;
        });
    }
    // A sword salvo of n: offsets and delays (no turn); the fifth of five starts at once.
    static std::vector<VolleyShot> swordShots(int n);
};
