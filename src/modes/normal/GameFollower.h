#pragma once
// A companion under the hero that fires its own volleys with the hero's numbers as they were when it
// joined; it stops at the sword flight and at the end of the run.
#include <any>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"
#include "modes/normal/NormalAssets.h"

namespace engine {
class SceneObject;
}
class GamePlayer;

class GameFollower : public engine::Component, public IEventListener {
  public:
    NormalAssets::TemplatePtr bulletPerfab;
    int bulletPower = 0;
    int bulletRangeLevel = 1;
    int bulletRateLevel = 1;
    int bulletNum = 1;
    float lastShootTime = 0;
    int shootCount = 3;
    bool dead = false;
    bool bEnd = false;
    int numCoin = 0;
    std::vector<engine::WeakRef<engine::SceneObject>> guns;  // template: the three gun looks
    engine::WeakRef<engine::SceneObject> hand;               // template
    int curGunLevel = 1;
    bool bSuperGun = false;
    bool bFixMoveXDir = false;
    int fixMoveXDirFlag = 0;
    float fixMoveCenterW = 0;
    engine::WeakRef<engine::SceneObject> roleObject;
    int bulletId = 1;
    bool bFlying = false;
    engine::WeakRef<GamePlayer> playerRef;

    bool isListenerValid() override { return true; }
    void start() override;
    void update() override;
    void onDestroy() override;

    bool canRuning() const;
    void initBulletPower();
    void refreshGunByBullet();
    float getShootInterval() const;
    float getShootRange() const;
    int getBulletDandaoIdx() const;
    void tryShoot();
    void playRoleIdleAni();
    void playAddEffect();
    void playReduceEffect();
    void addPower(int num, const glm::vec3& hitPos);
    void addCoin(int num, const glm::vec3& hitPos);
    void doEnd() { bEnd = true; }

  private:
    void loadBullet(const std::string& key);
    void onSuperGun();
    void onRoleBulletChanged(const std::any& data);
};
