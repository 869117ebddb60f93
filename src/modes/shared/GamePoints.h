#pragma once
// One segment of a route in a stage template: its points in travel order.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

class GamePoints : public engine::Component {
  public:
    std::vector<engine::WeakRef<engine::SceneObject>> pointNodes;
    bool bCurved = false;
};
