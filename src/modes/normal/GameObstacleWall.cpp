/*
 * Passes trigger contacts straight to the shared bullet stopper, whatever their layer.
 */
#include "modes/normal/GameObstacleWall.h"

#include "modes/shared/HazardHits.h"

void GameObstacleWall::onTriggerEnter(engine::Collider& other) {
    HazardHits::stopBullet(other, lastPlayHitParticleTime, true);
}
