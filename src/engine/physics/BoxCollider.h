#pragma once
// Box collider: full size in local units around the centre, scaled and turned with its object.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& s) { size_ = s; }

  private:
    glm::vec3 size_{1};
};

}  // namespace engine
