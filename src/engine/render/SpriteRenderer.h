#pragma once
// A textured quad in the object's XY plane, centred on it; size in world units (0 = texture pixels / 100).
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Texture;

class SpriteRenderer : public Component {
  public:
    std::string textureKey;
    std::shared_ptr<Texture> texture;
    glm::vec4 color{1, 1, 1, 1};
    glm::vec2 size{0, 0};
};

}  // namespace engine
