#pragma once
// Spikes: deadly to the hero unless it flies; stop bullets. May spin.
#include "engine/scene/Component.h"

class GameObstacleJianCi : public engine::Component {
  public:
    bool bRotSelf = false;
    float lastPlayHitParticleTime = -1;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
