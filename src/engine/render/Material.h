#pragma once
// Surface of a mesh: a colour (alpha below 1 draws translucent), an optional texture and emission.
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

class Texture;

struct Material {
    glm::vec4 color{1, 1, 1, 1};
    std::string textureKey;            // asset key, "" for none
    std::shared_ptr<Texture> texture;  // set once loaded
    glm::vec3 emission{0};
    bool unlit = false;
};

}  // namespace engine
