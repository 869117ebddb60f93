#pragma once
// A wall that only stops bullets.
#include "engine/scene/Component.h"

class GameObstacleWall : public engine::Component {
  public:
    float lastPlayHitParticleTime = -1;

    void onTriggerEnter(engine::Collider& other) override;
};
