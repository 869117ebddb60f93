/*
 * Builds the steps of one bullet's timeline, each holding a weak reference to the object it
 * animates. The move works on the local position, while the two turns work on an angle added to a
 * stored rotation. A step whose object is gone reads a neutral value and writes nothing.
 */
#include "modes/shared/BulletFlight.h"

#include "engine/scene/SceneObject.h"

using engine::SceneObject;

BulletFlight::MoveStep::MoveStep(SceneObject* obj, const glm::vec3& by, float duration)
    : PropertyTween<glm::vec3>(nullptr, nullptr, by, duration), obj_(obj) {
    setRelative(true);
    setEase(engine::Ease::Linear);
    setTarget(obj);
}

glm::vec3 BulletFlight::MoveStep::read() {
    SceneObject* o = obj_.get();
    return o ? o->localPosition() : glm::vec3{};
}

void BulletFlight::MoveStep::write(const glm::vec3& v) {
    if (SceneObject* o = obj_.get()) o->setLocalPosition(v);
}

BulletFlight::TurnStep::TurnStep(SceneObject* obj, const glm::vec3& degrees, float duration)
    : PropertyTween<glm::vec3>(nullptr, nullptr, degrees, duration), obj_(obj) {
    setEase(engine::Ease::Linear);
    setTarget(obj);
}

// Stores the rotation as the base and reports zero, so the tween runs from zero to the given
// degrees.
glm::vec3 BulletFlight::TurnStep::read() {
    if (SceneObject* o = obj_.get()) base_ = o->localRotation();
    return glm::vec3(0);
}

void BulletFlight::TurnStep::write(const glm::vec3& v) {
    // With the base on the left, the added angle turns about the object's own axes.
    if (SceneObject* o = obj_.get()) o->setLocalRotation(base_ * glm::quat(glm::radians(v)));
}

BulletFlight::BulletFlight(SceneObject* bullet, const glm::vec3& moveBy, float flight, SceneObject* sprite,
                           const glm::vec3& lean, const glm::vec3& dip)
    : move_(bullet, moveBy, flight), lean_(sprite, lean, 0.5f), dip_(sprite, dip, 0.5f) {
    reserve(6);  // a delay, the show, the three steps and the end
}
