#pragma once
// An equipment piece an enemy left on the road: it bobs over the ground, shows the piece's model, and
// the hero touching it adds the piece to the store, records it for the run's results and tells the
// screens where it was picked up ("MSG_STAGE_GOT_EQUIP_SUC_CHALLENGE"). A drop is picked up once.
#include <glm/glm.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

// The payload of a pickup: the row picked up, where, and the camera the screen projects it through.
struct GameChallengePlayerStageGotEquipData {
    int equipId = 0;
    // The first small boss's once-per-player piece: picking it up marks it received.
    bool bFirstSmallBossPiece = false;
    glm::vec3 hitPos{0};
    engine::WeakRef<engine::Camera> camera;
};

class GameDropEquipChallenge : public engine::Component {
  public:
    static constexpr const char* kPrefab =
        "Assets/Game/res/prefab/challengeStage/map/dropEquipChallenge.prefab";

    engine::WeakRef<engine::SceneObject> equipParent;
    int equipId = 0;
    // The first small boss's once-per-player piece: picking it up marks it received.
    bool bFirstSmallBossPiece = false;

    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    // Shows the piece of this challenge_equip_db row (loaded; dropped when the drop went meanwhile).
    void setEquipItem(int id);
    bool picked() const { return picked_; }

  private:
    std::shared_ptr<engine::Tween> seq1_;
    bool picked_ = false;
};
