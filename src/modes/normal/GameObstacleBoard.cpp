#include "modes/normal/GameObstacleBoard.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/HazardHits.h"
#include "modes/normal/RunTweens.h"

void GameObstacleBoard::start() { spin_ = RunTweens::spin(object(), 2.0f); }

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
