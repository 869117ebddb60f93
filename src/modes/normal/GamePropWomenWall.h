#pragma once
// The captive's wall: anything passing through it hides her bar, once.
#include "engine/scene/Component.h"

class GamePropWomen;

class GamePropWomenWall : public engine::Component {
  public:
    engine::WeakRef<GamePropWomen> womenRef;

    void onTriggerEnter(engine::Collider& other) override;
};
