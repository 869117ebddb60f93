#pragma once
// Shared UI helpers: the stage centre, a curved tween for flying icons, a touch adapter, a hit test,
// a UI-to-texture snapshot and a world-to-screen conversion.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Node.h"
#include "ui/base/KVTouchEventContext.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

class ToolsUI {
  public:
    using PointSetter = std::function<void(const glm::vec3&)>;

    static glm::vec2 stageCenter();
    static glm::vec2 getOffsetCenter(float offsetX, float offsetY);
    // A curve from `from` to `to` through a random control point.
    static engine::TweenPtr createBezier(float time, glm::vec3 from, glm::vec3 to, PointSetter setter,
                                         float radiusRate, int pathCount);
    static engine::TweenPtr createBezier(float time, glm::vec3 start, glm::vec3 ctrl, glm::vec3 end,
                                         PointSetter setter, int pathCount);
    static glm::vec3 lerpPath(const std::vector<glm::vec3>& path, float t);
    // Replaces the node's click and touch handlers with one adapter filling one touch record.
    static void registerTouch(engine::ui::Node* node, KVTouchCallback callback);
    // Whether a stage point lies inside the node's rectangle (whatever its pivot, scale or rotation).
    static bool isContainGPosFgui(engine::ui::Node* node, glm::vec2 gPos);
    // Paints a UI node into a texture on the next frame (on the entry component); the callback gets
    // null at once without the entry component, and null when nothing can paint or the node is gone.
    static void drawToTexture(engine::ui::Node* obj, float scale,
                              std::function<void(std::shared_ptr<engine::Texture>)> callback);
    // What paints a node into a texture: the window's renderer installs it; unset without a window.
    static inline std::function<std::shared_ptr<engine::Texture>(engine::ui::Node*, float scale)> painter;
    static glm::vec3 worldToUIScreenPoint(glm::vec3 worldPos, const engine::Camera* camera);
};
