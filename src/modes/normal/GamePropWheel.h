#pragma once
// The reward stove: deadly to touch; every initHitNum bullet hits it hands out a stat reward, and at
// explodeHitNum hits it explodes with a last one.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}
class GameBullet;

class GamePropWheel : public engine::Component {
  public:
    engine::WeakRef<engine::SceneObject> hitNodeRoot;
    int initHitNum = 5;
    int explodeHitNum = 0;
    int specillRewardId = 0;

    void onTriggerEnter(engine::Collider& other) override;
    void doHurt(int hurtNum, const glm::vec3& pos, GameBullet* bullet);
    void randomReward();

    // The id of a row drawn by the weights of the rows that are not special; 0 when nothing can be
    // drawn.
    static int drawRewardId();
    // What this stove grants: the draw, or with specillRewardId the special row of that id (0 when
    // that row is missing or not special).
    int rewardId() const;
    int bulletHitNum() const { return bulletHitNum_; }
    int bulletTotalHitNum() const { return bulletTotalHitNum_; }

  private:
    void punch(float scale, float half, bool rewarding);
    int bulletHitNum_ = 0;
    int bulletTotalHitNum_ = 0;
    bool bRewarding_ = false;
    float lastRewardTime_ = -1;
    float lastPlayHitParticleTime_ = -1;
    float lastPlayHitScaleTime_ = -1;
    std::shared_ptr<engine::Tween> hurtScale_;
};
