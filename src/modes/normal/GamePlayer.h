#pragma once
// The hero of a normal run: fires volleys on its own, keeps the run's numbers, steers, reacts to
// walls and the underworld floor, and ends the run by a deadly contact, a knock-back or the sword flight.
// Its gun (bullet, levels, power, volley) is the RunGun its followers have too.
#include <any>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GameRoadRampJump.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunHero.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

class GamePlayer : public engine::Component, public IEventListener, public RunHero, public RampJumper {
  public:
    // --- template fields
    // bulletRangeLevel, bulletRateLevel, bulletNum: template fields of the gun

    // --- run state
    bool bDowningDiFu = false;
    engine::WeakRef<engine::SceneObject> roundEff;
    engine::WeakRef<engine::SceneObject> upgradeEff;
    bool bStoveDefenceOnce = false;

    bool isListenerValid() override { return true; }

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Once per frame from the carrier: fire when due, then keep z = 0 in the carrier's frame.
    void customUpdate();
    bool canRuning() const;
    void addCoin(int num, const glm::vec3& pos);
    void addPower(int num, const glm::vec3& pos);
    void playAddEffect(int effId);
    void playReduceEffect(int effId);
    void playNoBulletEffect();
    void tryPoolBack(float dur, const std::string& path, engine::SceneObject* obj);

    void movePos(float localX);
    void doColliderObstacle();
    void doDead();
    void doBeHit();
    void doJump() override;
    void doFly();
    void refreshRoleShape();
    void addRoundEff();
    void playRoleMoveAni();
    void playRoleIdleAni();
    void playRoleAtkAni();

    void initBulletPower();
    float getShootInterval() const override;
    float getShootRange() const override;
    int getBasePower() const;
    int getBulletDandaoIdx() const override;

    // Seconds of the sword flight for the coins of the run against the stage's coin limit.
    static float flightSeconds(int coins, int limit);
    // Local x of the k-th follower under the hero.
    static float followerX(int k);
    // Sideways target of a drag, clamped to the road (or to one half of it).
    static float steerTarget(float localX, bool fixed, int flag, float centerW);
    // The stage's coin limit (its B row on B stages).
    static int stageLimitScore();

  private:
    void tryShoot();
    void onItemChange(const std::any& data);
    void onSuperGun();
    void onRoleLevelChanged();
    void onRoleBulletChanged(const std::any& data);
    void onRoleBaseBulletChanged(const std::any& data);
    void onCanEnterDiFu();
    void onHelpNpcSuccessed(const std::any& data);
    void showFeedback(const std::string& path, const glm::vec3& local, float scale, float seconds);
    void sendGameOver(const GameEndData& data);
    float heroXInCarrier() const;

    engine::WeakRef<engine::SceneObject> flightWordEff_;
    std::shared_ptr<engine::Tween> moveTween_;
    std::shared_ptr<engine::Tween> hitSeq_;
    bool gameOverSent_ = false;
};
