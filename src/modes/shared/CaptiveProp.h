#pragma once
// A captive on the road: shooting her fills her bar; past five thresholds her looks change (states 0
// held .. 5 freed), each change clearing her smoke with a sound. What a mode does at states 4 and 5, and
// how her model is placed, are its own (onModelMade, onRunning, onFreed).
#include <glm/glm.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}
class GameBullet;

class CaptiveProp : public engine::Component {
  public:
    int helpNpcId = 1;
    engine::WeakRef<engine::SceneObject> nodeBlood;
    engine::WeakRef<engine::SceneObject> transBloodSlider;
    engine::WeakRef<engine::SceneObject> personRoot;
    engine::WeakRef<engine::SceneObject> effectRoot;
    int initHp = 100;

    static constexpr const char* kSmoke = "Assets/Artist/effect/prefab/fx_chuansong_01.prefab";
    static constexpr const char* kCleanEffect = "Assets/Artist/effect/prefab/fx_clean_01.prefab";

    void start() override;

    // Takes hurtNum (a bullet, when given, shows its hit at most every 0.3 s) and runs the state change.
    void doHurt(int hurtNum, const glm::vec3& pos, GameBullet* bullet);
    int getState() const { return stateFor(hp_, initHp); }
    void adaptEffect(int state);
    void doWallCollide();
    int hp() const { return hp_; }
    int curState() const { return curState_; }

    // State 0 (held) .. 5 (freed) for hp of initHp.
    static int stateFor(int hp, int initHp);

  protected:
    // Her model arrived under personRoot, before it plays "down".
    virtual void onModelMade(engine::SceneObject*) {}
    // State 4: almost free.
    virtual void onRunning() {}
    // State 5: freed at p.
    virtual void onFreed(const glm::vec3& p) = 0;
    // The row's full-bar sound and success effect, and the clean-up burst at p.
    void playFreedEffects(const glm::vec3& p);
    void setBarColor(const glm::vec4& c);
    engine::SceneObject* model() const { return model_.get(); }
    const engine::WeakRef<engine::SceneObject>& modelRef() const { return model_; }

    static constexpr glm::vec4 kRed{1, 0, 0, 1};

  private:
    int hp_ = 0;
    int curState_ = 0;
    engine::WeakRef<engine::SceneObject> particleSmoke_;
    engine::WeakRef<engine::SceneObject> model_;
    std::shared_ptr<engine::Tween> hurtScale_;
    std::shared_ptr<engine::Tween> hurtScale1_;
    float lastPlayHitParticleTime_ = -1;
    float lastPlayHitScaleTime_ = -1;
};
