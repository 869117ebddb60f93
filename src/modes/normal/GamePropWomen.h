#pragma once
// The captive: shooting her fills her bar; at five thresholds her looks change, and when the bar is full
// she is freed and "MSG_HELP_NPC_SUCCESSED" tells the hero.
#include <glm/glm.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}
class GameBullet;

class GamePropWomen : public engine::Component {
  public:
    int helpNpcId = 1;
    engine::WeakRef<engine::SceneObject> nodeBlood;
    engine::WeakRef<engine::SceneObject> transBloodSlider;
    engine::WeakRef<engine::SceneObject> personRoot;
    engine::WeakRef<engine::SceneObject> effectRoot;
    int initHp = 100;

    static constexpr const char* kSmoke = "Assets/Artist/effect/prefab/fx_chuansong_01.prefab";

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void doHurt(int hurtNum, const glm::vec3& pos, GameBullet* bullet);
    int getState() const { return stateFor(hp_, initHp); }
    void adaptEffect(int state);
    void doWallCollide();
    int hp() const { return hp_; }
    int curState() const { return curState_; }

    // State 0 (held) .. 5 (freed) for hp of initHp.
    static int stateFor(int hp, int initHp);

  private:
    void setBarColor(const glm::vec4& c);
    int hp_ = 0;
    int curState_ = 0;
    engine::WeakRef<engine::SceneObject> particleSmoke_;
    engine::WeakRef<engine::SceneObject> model_;
    std::shared_ptr<engine::Tween> hurtScale_;
    std::shared_ptr<engine::Tween> hurtScale1_;
    float lastPlayHitParticleTime_ = -1;
    float lastPlayHitScaleTime_ = -1;
};
