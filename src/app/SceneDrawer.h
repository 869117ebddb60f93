#pragma once
// Turns the engine's scene into draw lists for the 3D renderer: meshes, text meshes and digit rows
// as billboards, the main camera, the first directional light, fog, sky and ambient settings.
#include <vector>

#include "app/render/Renderer3D.h"
#include "app/render/TextCache.h"

namespace engine {
class Camera;
}

class SceneDrawer {
  public:
    explicit SceneDrawer(TextCache& text) : text_(text) {}
    // Draws the scene into the given viewport; false when there is no camera (only the sky is drawn).
    bool draw(Renderer3D& renderer, int width, int height);
    int objectsDrawn() const { return objects_; }
    // Where a board of that width centred at `centre` is drawn so that it stays inside the screen.
    static glm::vec3 keptOnScreen(const engine::Camera& cam, glm::vec3 centre, float width);

  private:
    TextCache& text_;
    std::vector<DrawItem3D> items_;
    std::vector<Billboard> boards_;
    int objects_ = 0;
};
