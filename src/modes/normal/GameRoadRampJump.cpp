/*
 * Launches the hero from a ramp's trigger and then stays inert.
 */
#include "modes/normal/GameRoadRampJump.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "modes/normal/GamePlayer.h"

void GameRoadRampJump::onTriggerEnter(engine::Collider& other) {
    if (bUsed) return;
    engine::SceneObject* o = other.object();
    if (engine::Layers::layerToName(o->layer()) != "Player") return;
    // The challenge hero jumps here too once that mode exists.
    if (GamePlayer* hero = o->getComponent<GamePlayer>()) {
        hero->doJump();
        // Set only after a GamePlayer has really jumped, so an object on the "Player" layer
        // without that component does not use up the board.
        bUsed = true;
    }
}
