#include "modes/normal/GameObstacleWall.h"

#include "modes/normal/HazardHits.h"

void GameObstacleWall::onTriggerEnter(engine::Collider& other) {
    HazardHits::stopBullet(other, lastPlayHitParticleTime);
}
