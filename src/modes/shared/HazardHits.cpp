/*
 * Recognises a bullet by its layer and then its component, and ends it unless a wall meets one
 * that passes walls.
 */
#include "modes/shared/HazardHits.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

std::string HazardHits::layerOf(engine::Collider& c) {
    return engine::Layers::layerToName(c.object()->layer());
}

bool HazardHits::stopBullet(engine::Collider& other, float& lastTime, bool wall) {
    if (layerOf(other) != "Bullet") return false;
    GameBullet* b = other.object()->getComponent<GameBullet>();
    if (!b) return false;
    if (!(wall && b->passesWalls())) b->doColliderObstacle();
    // The stamp belongs to the caller, so hazards with their own stamps do not mute each other;
    // the bullet's end above does not depend on it.
    if (RunUtil::throttle(lastTime, 0.2f)) {
        b->playDeadParticle();
        RunFeedback::playSound("10012");
    }
    return true;
}
