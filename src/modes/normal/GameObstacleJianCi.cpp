/*
 * Spins the spikes if bRotSelf is set and sorts contacts by layer: a hero who is not flying dies,
 * and contacts outside the Player layer go to the shared bullet stopper.
 */
#include "modes/normal/GameObstacleJianCi.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "modes/normal/GamePlayer.h"
#include "modes/shared/HazardHits.h"

void GameObstacleJianCi::start() {
    if (bRotSelf) engine::SceneTweens::spin(object(), glm::vec3(0, 1, 0), 2.0f);
}

void GameObstacleJianCi::onTriggerEnter(engine::Collider& other) {
    if (HazardHits::layerOf(other) == "Player") {
        GamePlayer* hero = other.object()->getComponent<GamePlayer>();
        if (hero && !hero->bFlying) hero->doDead();
        // Returns even when the hero is spared, so a Player collider never reaches the bullet
        // check.
        return;
    }
    HazardHits::stopBullet(other, lastPlayHitParticleTime);
}
