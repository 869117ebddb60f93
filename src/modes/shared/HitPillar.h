#pragma once
// A pillar of a run's road, whatever the mode: the HitPointBody with its ornament on top (hit_item_db,
// loaded, then bLoaded and posZ for the screen's culling), its pile copied from the first layer, the
// stage's bonus hit points, the coins it is worth, the damage nodes' timing (1 and 2 at once, 3 after
// 0.2 s, 4 as five fifths 0.2 s apart after up to 0.3 s), the 0.1 s hit-effect throttle, its break
// (hidden 0.1 s later) and the effects it borrows, all returned when it goes. The mode's pillar says
// what a hit shows and pays.
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/GameFeijian.h"
#include "modes/shared/GamePropNode.h"
#include "modes/shared/HitPointBody.h"

class HitPillar : public engine::Component, public IEventListener, public HitPointBody {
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
    std::map<std::string, std::vector<engine::WeakRef<engine::SceneObject>>> effectDictList;

    bool isListenerValid() override { return true; }
    void onDestroy() override;

    bool needCheckVisible() const { return hp_ > 0; }
    void testUpdate(bool bVisible);
    virtual void doHurt(int hurt, const glm::vec3& p, GameBullet* bullet) = 0;
    void addPoolBackEffect(float dur, const std::string& path, engine::SceneObject* obj);
    void tryPoolBack(float dur, const std::string& path, engine::SceneObject* obj);

    // Coins paid by a pillar of these hit points: 1 % rounded half to even, at least 1.
    static int coinsFor(int hp);

  protected:
    // A contact while standing: the Hero dies on it (a flying one breaks it, paid power and coins),
    // the sword deals 10000, a bullet ends on it and hurts by its power, a damage node by its kind.
    template <class Hero>
    void touchedBy(engine::Collider& other) {
        if (hp_ <= 0) return;
        engine::SceneObject* o = other.object();
        std::string layer = engine::Layers::layerToName(o->layer());
        glm::vec3 p = object()->position();
        if (layer == "Player") {
            if (Hero* hero = o->template getComponent<Hero>()) {
                hero->doColliderObstacle();
                if (hero->bFlying) {
                    setHp(0);
                    hideSoon();
                    hero->addPower(deadAddPower, p);
                    hero->addCoin(deadAddCoin, p);
                }
            }
            if (o->template getComponent<GameFeijian>()) doHurt(10000, p, nullptr);
        } else if (layer == "Bullet") {
            if (GameBullet* b = o->template getComponent<GameBullet>()) doHurt(b->hitObstacle(), p, b);
        } else if (layer == "PropNode") {
            if (GamePropNode* node = o->template getComponent<GamePropNode>()) hitByNode(*node, p);
        }
    }
    // Ornament, pile, hit points with the stage's bonus, coins, burst effect.
    void setUpPillar(int bonusHp);
    // The ornament stands: posZ and bLoaded are set.
    virtual void onOrnamentLoaded() {}
    // A damage node's hurt by its propId.
    void hitByNode(const GamePropNode& node, const glm::vec3& p);
    // The hit effect once per 0.1 s: true when this hit may show it.
    bool hitEffectDue();
    void hideSoon();
    // A borrowed effect under the pillar's parent at pos (scale <= 0 keeps its own) for seconds.
    void showEffect(const std::string& path, const glm::vec3& pos, float scale, float seconds);
    // The burst of a break: 2 under the pillar, twice its size, 1.3 s.
    void showBurst();
    int oriHp_ = 0;
};
