/*
 * Eases its object each late update towards a pose dis behind the target, shifted by offset in the
 * rotated frame.
 */
#include "framework/core/CameraFollow.h"

#include <glm/gtc/quaternion.hpp>

void CameraFollow::lateUpdate() {
    engine::SceneObject* t = target.get();
    engine::SceneObject* self = object();
    if (!t || !self) return;
    glm::vec3 oldPos = self->position();
    glm::quat oldRot = self->rotation();
    // Applied first so that rotation() and forward() describe the goal; the eased pose overwrites
    // it below. A lerp of 0.5 halves the remaining gap per call.
    self->setEulerAngles(euler);
    glm::vec3 p = t->position();
    if (lockY) p.y = 0;
    glm::quat rot = self->rotation();
    p -= self->forward() * dis;
    p += rot * offset;
    self->setPosition(oldPos + (p - oldPos) * lerp);
    self->setRotation(glm::slerp(oldRot, rot, lerp));
}
