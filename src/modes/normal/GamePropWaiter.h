/*
 * Keeps the hit points and the ended flag private, so other code reads them through hp and ended.
 */
#pragma once
// The waiter ghost: strikes the hero (knock-back, run lost) unless it is shot down first.
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}
class GameFont;
class GameBullet;

class GamePropWaiter : public engine::Component {
  public:
    // Hidden by the hit that brings the hit points to zero.
    engine::WeakRef<engine::SceneObject> nodeBlood;
    engine::WeakRef<engine::SceneObject> personRoot;
    engine::WeakRef<GameFont> text;
    int initHp = 10;

    static constexpr const char* kModel = "Assets/Game/res/prefab/map/baiwuchang.prefab";

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    // Also updates the number shown.
    void setHp(int value);
    int hp() const { return hp_; }
    bool ended() const { return bEnd_; }
    void doHurt(int hurtNum, const glm::vec3& pos, GameBullet* bullet);
    void playPersonAni(const std::string& aniName, float fade);

  private:
    int hp_ = 0;
    // Empty until the model has loaded.
    engine::WeakRef<engine::SceneObject> person_;
    // Set by a strike on the hero, not by being shot down.
    bool bEnd_ = false;
    float lastPlayHitParticleTime_ = -1;
};
