/*
 * Starts a tween that moves the object around the local position it had at the call, so one
 * shake's offsets do not add up.
 */
#include "framework/core/GShake.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

void GShake::SetForce(float time, float str, int count) {
    engine::WeakRef<engine::SceneObject> obj(object());
    if (!obj) return;
    glm::vec3 start = obj->localPosition();
    engine::Tweens::shake(time, glm::vec3(str), count, 90, true, [obj, start](const glm::vec3& off) {
        if (obj) obj->setLocalPosition(start + off);
    })->setTarget(obj.get());
}
