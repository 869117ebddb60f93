#pragma once
// Turns the engine's scene into draw lists for the 3D renderer: meshes, text meshes and digit rows
// as billboards, particles, blob shadows (while the first directional light casts shadows), the main
// camera, the first directional light, fog, sky and ambient settings.
#include <vector>

namespace engine {
class SceneObject;
}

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
    // Draws an object hosted by a UI node: its world space is the node's local space in design pixels
    // (origin bottom-left, y up, z towards the viewer), shown in the viewport and clipped to the scissor
    // rectangle (drawable pixels, origin bottom-left).
    void drawHosted(Renderer3D& renderer, const engine::SceneObject& object, float localW, float localH,
                    const glm::ivec4& viewport, const glm::ivec4& scissor);
    // Where a board of that width centred at `centre` is drawn so that it stays inside the screen.
    static glm::vec3 keptOnScreen(const engine::Camera& cam, glm::vec3 centre, float width);

  private:
    void gather(const engine::SceneObject& root, unsigned mask, const engine::Camera* cam,
                SceneLighting* light, bool* haveLight, bool* shadows);
    TextCache& text_;
    std::vector<DrawItem3D> items_;
    std::vector<Billboard> boards_;
    SceneSprites sprites_;
    int objects_ = 0;
};
