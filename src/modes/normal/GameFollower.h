#pragma once
// A companion under the hero that fires its own volleys with the hero's numbers as they were when it
// joined; it stops at the sword flight and at the end of the run. Its slot, step and gun are the
// shared follower's; the bullets, events and gun looks here are the normal mode's.
#include <any>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/RunFollower.h"

namespace engine {
class SceneObject;
}
class GamePlayer;

class GameFollower : public RunFollower, public IEventListener {
  public:
    GameFollower() { bulletId = 1; }
    int shootCount = 3;
    int numCoin = 0;
    std::vector<engine::WeakRef<engine::SceneObject>> guns;  // template: the three gun looks
    engine::WeakRef<engine::SceneObject> hand;               // template
    int curGunLevel = 1;
    bool bFixMoveXDir = false;
    int fixMoveXDirFlag = 0;
    float fixMoveCenterW = 0;
    engine::WeakRef<engine::SceneObject> roleObject;
    engine::WeakRef<GamePlayer> playerRef;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;

    void initBulletPower();
    void refreshGunByBullet();
    float getShootInterval() const override;
    float getShootRange() const override;
    int getBulletDandaoIdx() const override;
    void tryShoot() override;
    void playRoleIdleAni();
    void playAddEffect();
    void playReduceEffect();
    void addPower(int num, const glm::vec3& hitPos);
    void addCoin(int num, const glm::vec3& hitPos);
    // Steering as the hero's, with the hand leaning into the move.
    void movePos(float localX);
    // The end of the run by this follower: at once, or after a knock-back jump.
    void doDead();
    void doColliderObstacle() { doDead(); }
    void doBeHit();
    // Lean of the hand for a move from x to target, degrees.
    static float handTilt(float x, float target);

  protected:
    const RunState& runState() const override;

  private:
    void onSuperGun();
    std::shared_ptr<engine::Tween> seqMove_;
    void onRoleBulletChanged(const std::any& data);
};
