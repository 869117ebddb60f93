#pragma once
// A pillar with hit points: bullets and skill nodes count it down; broken, it pays coins and power.
// Its body (segments, number, hit pulse) is the shared HitPointBody; what it pays is the normal run's.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/HitPointBody.h"

namespace engine {
class SceneObject;
}
class GamePlayer;
class GameBullet;

class GameObstacleHit : public engine::Component, public IEventListener, public HitPointBody {
  public:
    std::vector<std::string> particleDeadUps;
    bool bWaitFullHp = false;
    int deadAddPower = 1;
    int deadAddCoin = 1;
    int topItemId = 1;
    int bedNum = 6;
    float lastPlayHitParticleTime = -1;
    bool bLoaded = false;
    float posZ = 0;
    engine::WeakRef<GamePlayer> playerRef;
    std::map<std::string, std::vector<engine::WeakRef<engine::SceneObject>>> effectDictList;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;

    bool needCheckVisible() const { return hp_ > 0; }
    void testUpdate(bool bVisible);
    void doHurt(int hurt, const glm::vec3& p, GameBullet* bullet);
    void addPoolBackEffect(float dur, const std::string& path, engine::SceneObject* obj);
    void tryPoolBack(float dur, const std::string& path, engine::SceneObject* obj);

    // Coins paid by a pillar of these hit points: 1 % rounded half to even, at least 1.
    static int coinsFor(int hp);

  private:
    void onLoopReset();
    void payHero();
    void hideSoon();
    void showEffect(const std::string& path, const glm::vec3& pos, float scale, float seconds);
    int oriHp_ = 0;
};
