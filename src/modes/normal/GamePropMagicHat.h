/*
 * Holds one hat's hit points and display parts, while the group it points to decides when it can
 * be hit and opened.
 */
#pragma once
// One hat of a magic-hat group: takes bullets while the group can be hit, shows its hit points.
#include <glm/glm.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}
class GamePropMagicHatGroup;
class GameFont;
class GameBullet;

class GamePropMagicHat : public engine::Component {
  public:
    engine::WeakRef<GamePropMagicHatGroup> hatGroup;
    engine::WeakRef<engine::SceneObject> nodeHat;
    engine::WeakRef<engine::SceneObject> nodeFontRoot;
    engine::WeakRef<engine::SceneObject> nodeBaoXiangRoot;
    engine::WeakRef<GameFont> text;
    // Filled by the group's start; at zero it stops the whole group from taking hits.
    int hp = 0;
    // Index in the group's listHat, which also picks the coin amount.
    int hatIdx = 0;
    float lastPlayHitParticleTime = -1;
    float lastPlayHitScaleTime = -1;

    void onTriggerEnter(engine::Collider& other) override;
    void setHp(int value);
    void doHurt(int hurtNum, const glm::vec3& pos, GameBullet* bullet);
    void doOpen(bool bReal, int addCoin);
    void doHide();

  private:
    // The running hit pulse, kept so that a new hit or the opening can stop it.
    std::shared_ptr<engine::Tween> hurtScale_;
};
