#pragma once
// A pillar with hit points: bullets and skill nodes count it down; broken, it pays coins and power.
// Its segments sink as the hit points fall and its number shows them.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"

namespace engine {
class SceneObject;
}
class GamePlayer;
class GameBullet;

class GameObstacleHit : public engine::Component, public IEventListener {
  public:
    engine::WeakRef<engine::SceneObject> turnItem;
    engine::WeakRef<engine::SceneObject> topItem;
    std::vector<engine::WeakRef<engine::SceneObject>> bedItems;
    // The number display: a GameFont (digit mode) or a text mesh on this object.
    engine::WeakRef<engine::SceneObject> numberScript;
    std::vector<std::string> particleDeadUps;
    bool bWaitFullHp = false;
    int initHp = 10;
    int deadAddPower = 1;
    int deadAddCoin = 1;
    int topItemId = 1;
    int bedNum = 6;
    float lastPlayHitParticleTime = -1;
    float lastPlayHitScaleTime = -1;
    bool bLoaded = false;
    float posZ = 0;
    engine::WeakRef<GamePlayer> playerRef;
    std::map<std::string, std::vector<engine::WeakRef<engine::SceneObject>>> effectDictList;
    std::shared_ptr<engine::Tween> hurtScale;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;

    int hp() const { return hp_; }
    void setHp(int value);
    bool needCheckVisible() const { return hp_ > 0; }
    void testUpdate(bool bVisible);
    void doHurt(int hurt, const glm::vec3& p, GameBullet* bullet);
    void refreshItem();
    void refreshText();
    void addPoolBackEffect(float dur, const std::string& path, engine::SceneObject* obj);
    void tryPoolBack(float dur, const std::string& path, engine::SceneObject* obj);

    // Coins paid by a pillar of these hit points: 1 % rounded half to even, at least 1.
    static int coinsFor(int hp);
    // Visible segments for hp of initHp spread over n segments.
    static int segmentsShown(int hp, int initHp, int n);

  private:
    void onLoopReset();
    void payHero();
    void hideSoon();
    void showEffect(const std::string& path, const glm::vec3& pos, float scale, float seconds);
    int hp_ = 0;
    int oriHp_ = 0;
};
