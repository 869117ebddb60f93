/*
 * Keeps a body listed in the physics world from construction to destruction.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::RigidBody() : world_(&PhysicsWorld::instance()) { world_->addBody(this); }

RigidBody::~RigidBody() { world_->removeBody(this); }

void RigidBody::setKinematic(bool on) {
    isKinematic_ = on;
    // Old motion must not resume when the body turns dynamic again.
    if (on) velocity_ = glm::vec3(0);
}

void RigidBody::addImpulse(const glm::vec3& impulse) {
    if (isKinematic_) return;
    velocity_ += impulse / mass_;
}

}  // namespace engine
