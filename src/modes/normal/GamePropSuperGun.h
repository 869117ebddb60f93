#pragma once
// The super-gun prop of the stage templates: it hides itself and never acts.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class GamePropSuperGun : public engine::Component {
  public:
    void start() override { object()->setActive(false); }
};
