/*
 * Keeps a board turning about the up axis. A hero on the "Player" layer that enters it gets
 * doColliderObstacle and the turning pauses; colliders on other layers are passed to stopBullet
 * with the time of the last hit particle.
 */
#include "modes/normal/GameObstacleBoard.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "modes/normal/GamePlayer.h"
#include "modes/shared/HazardHits.h"

void GameObstacleBoard::start() { spin_ = engine::SceneTweens::spin(object(), glm::vec3(0, 1, 0), 2.0f); }

void GameObstacleBoard::onTriggerEnter(engine::Collider& other) {
    if (HazardHits::layerOf(other) == "Player") {
        if (GamePlayer* hero = other.object()->getComponent<GamePlayer>()) {
            hero->doColliderObstacle();
            // The board stops where it hit.
            if (spin_) spin_->pause();
        }
        return;
    }
    HazardHits::stopBullet(other, lastPlayHitParticleTime);
}
