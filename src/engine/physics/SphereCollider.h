#pragma once
// Sphere collider: radius in local units, scaled by the largest axis of its object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; }

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
