/*
 * Makes a hero jump when its Player collider enters; a collider without a RampJumper leaves the
 * ramp unused, so a later hero can still trigger it.
 */
#include "modes/shared/GameRoadRampJump.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

void GameRoadRampJump::onTriggerEnter(engine::Collider& other) {
    if (bUsed) return;
    engine::SceneObject* o = other.object();
    if (engine::Layers::layerToName(o->layer()) != "Player") return;
    if (RampJumper* hero = o->getComponent<RampJumper>()) {
        hero->doJump();
        bUsed = true;
    }
}
