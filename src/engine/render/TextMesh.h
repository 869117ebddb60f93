#pragma once
// Text drawn in the scene, facing the object's -Z side (readable from a camera behind it looking +Z).
// One world unit is fontSize * characterSize / 10 high per line.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/TextAnchor.h"
#include "engine/scene/Component.h"

namespace engine {

class TextMesh : public Component {
  public:
    std::string text;
    glm::vec4 color{1, 1, 1, 1};
    int fontSize = 48;
    float characterSize = 0.1f;
    bool bold = false;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    // Drawn shifted sideways as far as needed for the whole text to stay inside the screen (floating
    // words over a figure that runs along the screen's edge).
    bool keepOnScreen = false;
};

}  // namespace engine
