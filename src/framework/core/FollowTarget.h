#pragma once
// Keeps its object at a target's position plus an offset.
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class FollowTarget : public engine::Component {
  public:
    void start() override { offset = glm::vec3(0, -1.1f, 0); }
    void update() override {
        if (engine::SceneObject* t = target.get()) object()->setPosition(t->position() + offset);
    }

    glm::vec3 offset{0};
    engine::WeakRef<engine::SceneObject> target;
};
