#pragma once
// The projectile of every challenge weapon: the shared pooled bullet under the "BulletChallenge" keys,
// with the flags its targets read. A flying sword that ends tells the hero at once.
#include <glm/glm.hpp>

#include "modes/shared/GameBullet.h"

class GameBulletChallenge : public GameBullet {
  public:
    static constexpr const char* kPoolFamily = "BulletChallenge";
    static constexpr const char* MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE = "MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE";
    static constexpr int kFeiJianId = 5;
    static constexpr int kOrbId = 6;
    static constexpr const char* kOrbBlast =
        "Assets/Game/res/prefab/challengeStage/map/bulletLightBallBombChallenge.prefab";

    bool bLingDangPopShoot = false;
    bool bHuanFuDivideShoot = false;
    bool bYouMingZhuBombEff = false;

    GameBulletChallenge() { poolKeyFamily = kPoolFamily; }
    void doDead() override;
    // An orb's blast at p raised by 2, under parent (when it still stands): an orb of that power
    // itself, gone after a second. owner bounds the load.
    static void orbBlast(const engine::Object* owner, engine::SceneObject* parent, const glm::vec3& p,
                         int power);
    // The orbs circle the hero through the road's walls.
    bool passesWalls() const override { return bulletId == kOrbId; }
};
