#pragma once
// Draws one primitive mesh with its materials, in the object's local space (unit sizes, centred).
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Primitive { Box, Sphere, Cylinder, Capsule, Plane, Quad };

class MeshRenderer : public Component {
  public:
    Primitive mesh = Primitive::Box;
    bool castShadows = true;

    // The first material (created when there is none).
    Material& material();
    std::vector<Material>& materials() { return materials_; }
    const std::vector<Material>& materials() const { return materials_; }

  private:
    std::vector<Material> materials_{Material{}};
};

}  // namespace engine
