#pragma once
// The hero of the bonus stages (weapon stage "1", basketball stage "2"): fires its own volleys through
// the shared gun, gathers levels that change its model (and, in the weapon stage, its bullet), spawns
// followers beside itself, meets walls and stop zones as every hero does, and dies on deadly walls and
// pillars, which opens the lose dialog. Its steering target, follower slots, wall counting and word
// effects are the shared ones; the sounds, the bullet per level, the muzzles and the ring are its own.
#include <any>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/RunHero.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine
class WeaponDaoShi;

class GamePlayerChallengeEasterEgg : public engine::Component, public IEventListener, public RunHero {
  public:
    static constexpr const char* kPoolFamily = "BulletEasterEgg";
    static constexpr const char* FORWARD_MOVE_STAGE_CHANGED = "FORWARD_MOVE_STAGE_CHANGED";

    GamePlayerChallengeEasterEgg();

    engine::WeakRef<engine::SceneObject> basketballRoot;
    std::vector<engine::WeakRef<engine::SceneObject>> GunPosArr;
    bool bStoveDefenceOnce = false;
    engine::WeakRef<WeaponDaoShi> roleWeaponDaoShiScript;

    bool isListenerValid() override { return true; }
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Started, not paused, alive and not at the end.
    bool canRuning() const;
    void customUpdate();
    void movePos(float localX);
    void addPower(int num, const glm::vec3& hitPos);
    void addCoin(int num, const glm::vec3& hitPos);
    void doColliderObstacle();
    void doEnd();
    void doDead();
    void playAddEffect(int effId);
    void playReduceEffect(int effId);

    // Nothing in the bonus stages calls these.
    // Knocked back, then the stage is lost (the level reset at once).
    void doBeHit();
    // The sword flight: the sword grows, the word shows, the flight lasts by the coins against the
    // stage's limit, then the stage is won.
    void doFly();
    // An upward impulse of 10.
    void doJump();
    void basketballRootStopRotate();
    std::vector<engine::WeakRef<engine::SceneObject>>& getFollowerList() { return followPerfabList; }
    void addRoundEff() {}
    void initBulletPower() {}

    float getShootInterval() const override;
    float getShootRange() const override;
    int getBulletDandaoIdx() const override;
    // The bullet of a row: its prefab, in the basketball stage its ball.
    std::string bulletPrefab(int id) const override;
    // One volley when due; the shot sound of the weapon stage plays once per volley, even of 0 bullets.
    void tryShoot();
    // The muzzle of a level: GunPosArr[level], its last entry past the list, the hero without any.
    engine::SceneObject* muzzleOf(int level);

    void refreshRoleShape();
    void onRoleLevelChanged();
    void onRoleBulletChanged(const std::any& data);
    void onNewFollower();
    void onHelpNpc(const std::any& data);
    void playRoleMoveAni();
    void playRoleIdleAni();
    void basketballRotate();
    // The level-up effects shown now (each goes 1.5 s after it was made).
    int upgradeEffectsShown() const;

  private:
    void showUpgradeEffect(const std::string& path, float height);
    std::vector<engine::WeakRef<engine::SceneObject>> upgradeEffs_;
};
