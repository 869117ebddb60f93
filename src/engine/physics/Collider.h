#pragma once
// Base of the box and sphere colliders. A trigger reports enter/exit of overlaps; a solid collider
// (isTrigger false) stops dynamic bodies (floors). Colliders register with the physics world while
// they exist; only active and enabled ones take part in a step.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class RigidBody;
class PhysicsWorld;

class Collider : public Component {
  public:
    enum class Shape { Box, Sphere };
    explicit Collider(Shape shape);
    ~Collider() override;

    Shape shape() const { return shape_; }
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { isTrigger_ = trigger; }
    // Offset of the shape in the object's local space.
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& c) { center_ = c; }
    // The nearest body on this object or an ancestor, or null.
    RigidBody* attachedBody() const;

  private:
    friend class PhysicsWorld;
    Shape shape_;
    bool isTrigger_ = true;
    glm::vec3 center_{0};
    int worldIndex_ = -1;
    // Its place among the last step's proxies, and which step that was.
    uint64_t proxyStep_ = 0;
    int proxyIndex_ = -1;
    PhysicsWorld* world_;  // kept: the world may be going away with the scene
};

}  // namespace engine
