#pragma once
// Makes the first hero that enters it jump, once.
#include "engine/scene/Component.h"

class GameRoadRampJump : public engine::Component {
  public:
    bool bUsed = false;

    void onTriggerEnter(engine::Collider& other) override;
};
