/*
 * Reacts to the first contact by telling the captive, if she still exists, and then switching
 * itself off.
 */
#include "modes/normal/GamePropWomenWall.h"

#include "engine/scene/SceneObject.h"
#include "modes/normal/GamePropWomen.h"
#include "modes/shared/RunFeedback.h"

// The collider is not inspected, so whatever touches the wall triggers it. Deactivating the object
// is what keeps this to a single time.
void GamePropWomenWall::onTriggerEnter(engine::Collider&) {
    if (GamePropWomen* w = womenRef.get()) w->doWallCollide();
    object()->setActive(false);
    RunFeedback::playSound("10010");
}
