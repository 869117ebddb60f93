#pragma once
// A soul-bell ghost: it stands in a slot beside its hero and fires the bell's own row (not the hero's
// numbers) in the hero's fan, pop-shoots from an enemy a projectile hurt when a bell piece says so,
// and stops at the game over until a revive.
#include <any>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/RunGun.h"

class GameObstacleHitChallenge;
namespace db {
struct challenge_bullet_level_db;
}

// What a ghost reads of the hero it follows (the challenge hero, the arena hero).
class GhostHost {
  public:
    virtual ~GhostHost() = default;
    virtual int ghostRangeLevel() const = 0;
    virtual int ghostRateLevel() const = 0;
    virtual int ghostAtkNum() const = 0;
    // The run gate: started, not paused, the road loaded.
    virtual bool ghostMayRun() const = 0;
    // The bell's level row in the host's run (its look and volley size); null: the challenge run's.
    virtual const db::challenge_bullet_level_db* ghostRow() const { return nullptr; }
};

class GameFollowerChallenge : public engine::Component, public IEventListener, public RunGun {
  public:
    static constexpr int kWeaponId = 3;

    bool dead = false;
    bool bPauseShoot = false;
    engine::WeakRef<engine::SceneObject> guiWawa;
    engine::WeakRef<engine::SceneObject> guiXinniang;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;
    void update() override;

    // The bell's interval and range at the levels copied from the hero; no blessings.
    float getShootInterval() const override;
    float getShootRange() const override;
    int getBulletDandaoIdx() const override { return 1; }
    // floor(A x hero attack x P x row(3).power).
    void refreshBulletPower();
    void refreshLook();
    void tryShoot();
    void tryPopShoot(GameObstacleHitChallenge* enemy);
    void onLevelChange(int weaponId);
    GhostHost* host() const;
    // The bell's row of the host's run.
    const db::challenge_bullet_level_db* row() const;

  private:
    // Extra projectiles of a bell piece.
    static int extraShots();
    void fireShots(std::vector<VolleyShot> shots, const glm::vec3* spawn, bool popShot);
    engine::WeakRef<engine::SceneObject> hostObject_;
};
