#pragma once
// A light; directional lights shine along the object's forward axis.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
  public:
    enum class Type { Directional, Point, Spot };
    enum class Shadows { None, Hard, Soft };
    Type type = Type::Directional;
    glm::vec4 color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    Shadows shadows = Shadows::None;

    bool castsShadows() const { return shadows != Shadows::None; }
};

}  // namespace engine
