#pragma once
// A pillar with hit points: bullets and skill nodes count it down; broken, it pays coins and power.
// Its body, ornament, pile, node timing and borrowed effects are the shared HitPillar; what it pays
// is the normal run's.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/HitPillar.h"

namespace engine {
class SceneObject;
}
class GamePlayer;
class GameBullet;

class GameObstacleHit : public HitPillar {
  public:
    engine::WeakRef<GamePlayer> playerRef;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void doHurt(int hurt, const glm::vec3& p, GameBullet* bullet) override;

  protected:
    void onOrnamentLoaded() override;

  private:
    void onLoopReset();
    void payHero();
};
