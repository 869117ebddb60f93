#include "modes/normal/GameObstacleJianCi.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/HazardHits.h"
#include "modes/normal/RunTweens.h"

void GameObstacleJianCi::start() {
    if (bRotSelf) RunTweens::spin(object(), 2.0f);
}

void GameObstacleJianCi::onTriggerEnter(engine::Collider& other) {
    if (HazardHits::layerOf(other) == "Player") {
        GamePlayer* hero = other.object()->getComponent<GamePlayer>();
        if (hero && !hero->bFlying) hero->doDead();
        return;
    }
    HazardHits::stopBullet(other, lastPlayHitParticleTime);
}
