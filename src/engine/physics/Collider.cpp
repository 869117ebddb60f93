/*
 * Keeps a collider listed in its physics world from construction to destruction, and looks up the
 * body it belongs to.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Collider::Collider(Shape shape) : shape_(shape), world_(&PhysicsWorld::instance()) {
    world_->addCollider(this);
}

Collider::~Collider() { world_->removeCollider(this); }

RigidBody* Collider::attachedBody() const {
    // Unlike PhysicsWorld::bodyAbove, this walk itself does not check that the body is active.
    for (SceneObject* o = object(); o; o = o->parent())
        if (auto* b = o->getComponent<RigidBody>()) return b;
    return nullptr;
}

}  // namespace engine
