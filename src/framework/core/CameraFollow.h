#pragma once
// Moves its object behind a target each frame, eased by lerp.
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class CameraFollow : public engine::Component {
  public:
    void lateUpdate() override;

    glm::vec3 offset{0};
    glm::vec3 euler{0};
    float dis = 1;
    float fov = 60;
    engine::WeakRef<engine::SceneObject> target;
    bool lockY = false;
    float lerp = 0.5f;
};
