#pragma once
// Makes the first hero that enters it jump, once. Any hero that can jump (normal or challenge)
// derives from RampJumper.
#include "engine/scene/Component.h"

class RampJumper {
  public:
    virtual ~RampJumper() = default;
    virtual void doJump() = 0;
};

class GameRoadRampJump : public engine::Component {
  public:
    bool bUsed = false;

    void onTriggerEnter(engine::Collider& other) override;
};
