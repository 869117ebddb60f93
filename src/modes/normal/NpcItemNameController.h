#pragma once
// The name label of an NPC model, shown only when the remote switch allows it.
#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

class NpcItemNameController : public engine::Component {
  public:
    engine::WeakRef<engine::SceneObject> nameObject;

    void start() override;
};
