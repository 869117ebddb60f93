#pragma once
// An enemy of a challenge road: hit points on a sinking stack with a number, hurt by projectiles and
// by the hero, who breaks through it when its own hit points are higher and dies on it otherwise.
// On death it pays coins, hit points and role points; a big boss's death wins the stage.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/HitPointBody.h"

class GameBulletChallenge;
class GamePlayerChallenge;

class GameObstacleHitChallenge : public engine::Component, public IEventListener, public HitPointBody {
  public:
    static constexpr const char* MSG_OBSTACLE_ITEM_DEAD_CHALLENGE = "MSG_OBSTACLE_ITEM_DEAD_CHALLENGE";

    bool bSmallBoss = false;
    bool bBigBoss = false;
    bool bFirstSmallBoss = false;
    int deadLevelPoint = 1;
    int deadAddCoin = 0;
    int topItemId = 1;
    int bedNum = 6;
    bool bCursed = false;
    float followerHurtRatio = 1;
    float lastPlayHitParticleTime = -1;
    int oriHp = 0;
    // Culling state for the game screen's prop activation.
    bool bLoaded = false;
    float posZ = 0;
    engine::WeakRef<GamePlayerChallenge> playerRef;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;

    int hp() const { return HitPointBody::hp(); }
    void setHp(int value) { HitPointBody::setHp(value); }
    void refreshOriHp() { oriHp = hp(); }
    int getOriHp() const { return oriHp; }
    void doHurt(int hurtNum, const glm::vec3& p, GameBulletChallenge* bullet);
    bool needCheckVisible() const { return hp() > 0; }
    void testUpdate(bool bVisible);

  private:
    void die(const glm::vec3& p);
};
