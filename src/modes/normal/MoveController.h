#pragma once
// The drag pad of a normal stage: horizontal drags anywhere on the screen become sideways targets for
// the hero, relative to where the hero stood when the press began. The pad itself is never shown.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

class MoveController : public engine::Component {
  public:
    engine::WeakRef<engine::SceneObject> controllerBg;   // template
    engine::WeakRef<engine::SceneObject> controllerBtn;  // template
    engine::WeakRef<engine::SceneObject> target;         // template: the hero
    float radius = 0.5f;
    static inline glm::vec3 dir{0};
    static inline bool bMoveing = false;
    float targetBeginX = 0;

    void start() override;
    void update() override;

    // Pointer events in screen pixels (origin top-left); cam is the event camera (null: no steering).
    void onPress(glm::vec2 screen, engine::Camera* cam);
    void onDrag(glm::vec2 screen, engine::Camera* cam);
    void onRelease();

  private:
    glm::vec3 padPosition() const;
    bool worldPoint(glm::vec2 screen, engine::Camera* cam, glm::vec3& out) const;
    engine::Camera* eventCamera() const;
    bool pressed_ = false;
};
