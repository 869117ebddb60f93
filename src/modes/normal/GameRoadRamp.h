#pragma once
// A ramp on the road; its jump board shows only when the ramp makes the hero jump.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class GameRoadRamp : public engine::Component {
  public:
    engine::WeakRef<engine::SceneObject> nodeJump;
    bool bNeedJump = true;

    void start() override {
        if (engine::SceneObject* j = nodeJump.get()) j->setActive(bNeedJump);
    }
};
