#pragma once
// A spinning board: a deadly contact for the hero (its spin stops there); stops bullets.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class GameObstacleBoard : public engine::Component {
  public:
    float lastPlayHitParticleTime = -1;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    std::shared_ptr<engine::Tween> spin_;
};
