#pragma once
// The one kind of dynamic body: falls under the world's gravity, takes impulses, and is stopped by solid
// colliders. A kinematic body is moved only by code (tweens, scripts) and still gets trigger contacts.
// Contacts of colliders on the body's object or its descendants also go to the body's object.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float m) { mass_ = m > 0 ? m : mass_; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v) { velocity_ = v; }
    // Changes the velocity by impulse / mass.
    void addImpulse(const glm::vec3& impulse);
    // True when a solid collider stopped a downward move in the last step.
    bool grounded() const { return grounded_; }

  private:
    friend class PhysicsWorld;
    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool grounded_ = false;
    glm::vec3 velocity_{0};
    int worldIndex_ = -1;
    PhysicsWorld* world_;  // kept: the world may be going away with the scene
};

}  // namespace engine
