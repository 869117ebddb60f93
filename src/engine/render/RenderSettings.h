#pragma once
// Scene-wide look: sky colours, fog and ambient light. Templates and game code set them; the renderer
// reads them each frame.
#include <glm/glm.hpp>

namespace engine {

class RenderSettings {
  public:
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    static RenderSettings& instance();
    void reset() { *this = RenderSettings(); }

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStart = 0;
    float fogEnd = 300;
    glm::vec4 ambientColor{0.2f, 0.2f, 0.2f, 1};  // ambient sky colour
    float ambientIntensity = 1;
    // Sky: a vertical gradient from horizon to top; skyEnabled false clears with the camera's colour.
    bool skyEnabled = true;
    glm::vec4 skyTopColor{0.357f, 0.753f, 0.973f, 1};  // #5BC0F8
    glm::vec4 skyHorizonColor{0.85f, 0.93f, 1, 1};
};

}  // namespace engine
