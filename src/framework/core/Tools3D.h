#pragma once
// Searches and settings over the scene's object hierarchy.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/scene/SceneObject.h"

class Tools3D {
  public:
    // The rotation turning from onto to; angle gets the angle between them in degrees.
    static glm::quat createQuaternionFromTo(const glm::vec3& from, const glm::vec3& to, float& angle);
    // root itself when named so, else the first match depth-first in hierarchy order.
    static engine::SceneObject* findChild(engine::SceneObject* root, std::string_view name);
    static void setAllLayer(engine::SceneObject* obj, int layer);
    // Every T on root's descendants (root excluded), depth-first in hierarchy order.
    template <typename T>
    static std::vector<T*>& findComponents(engine::SceneObject* root, std::vector<T*>& list) {
        if (!root) return list;
        for (int i = 0; i < root->childCount(); ++i) {
            engine::SceneObject* c = root->child(i);
            if (!c || !c->isAlive()) continue;
            for (T* t : c->getComponents<T>()) list.push_back(t);
            findComponents(c, list);
        }
        return list;
    }
};
