/*
 * Schedules the object's destruction once, at start; the weak reference covers an object removed
 * earlier.
 */
#include "modes/shared/LifeSpan.h"

#include "engine/scene/SceneObject.h"
#include "framework/core/Timer.h"

void LifeSpan::start() {
    engine::WeakRef<engine::SceneObject> self(object());
    Timer::callLater(seconds, [self]() {
        if (engine::SceneObject* o = self.get()) o->destroy();
    }, object());
}
