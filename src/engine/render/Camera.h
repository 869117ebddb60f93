#pragma once
// A camera looking along its object's forward axis (+Z). Screen points are in pixels with the origin at
// the bottom-left of the screen, y up, and z the distance in front of the camera along its forward axis.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    glm::vec4 backgroundColor{0.357f, 0.753f, 0.973f, 1};
    bool clearWithSky = true;
    int depth = 0;                   // lower draws first
    unsigned cullingMask = ~0u;      // layers drawn
    glm::vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the screen

    // The screen in pixels; the app sets it from the window, headless runs keep 576 x 1024.
    static void setScreenSize(int width, int height);
    static glm::ivec2 screenSize();
    // The active, enabled camera tagged "MainCamera", else the first active camera; null when none.
    // Found once a frame (a camera made later in the same frame shows from the next one).
    static Camera* main();

    float aspect() const;
    glm::mat4 viewMatrix() const;        // world to a right-handed view space looking down -Z
    glm::mat4 projectionMatrix() const;  // OpenGL clip space
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;  // x, y in 0..1 across the viewport
};

}  // namespace engine
