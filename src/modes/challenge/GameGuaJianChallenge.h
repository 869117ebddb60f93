#pragma once
// The pendant the hero wears on the right way: it turns about its own z axis every 5 s, shows its light
// effects from role level 2 on, and holds one background effect per role level.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

class GameGuaJianChallenge : public engine::Component {
  public:
    static constexpr const char* kPrefab = "Assets/Game/res/prefab/challengeStage/map/guajian.prefab";

    std::vector<engine::WeakRef<engine::SceneObject>> lightEffList;
    engine::WeakRef<engine::SceneObject> bgEffRoot;

    void start() override;
    void showLightEff();
    void hideLightEff();
    // Empties the background holder at once.
    void cleanBgEff();
};
