/*
 * Computes the turn between two vectors and walks scene objects depth-first, to find one by name
 * or to set a layer on a whole subtree. A null root is accepted by the public walks.
 */
#include "framework/core/Tools3D.h"

#include <cmath>

namespace {
void setLayerRec(engine::SceneObject* o, int layer) {
    o->setLayer(layer);
    for (int i = 0; i < o->childCount(); ++i)
        if (auto* c = o->child(i)) setLayerRec(c, layer);
}
}  // namespace

glm::quat Tools3D::createQuaternionFromTo(const glm::vec3& from, const glm::vec3& to, float& angle) {
    angle = 0;
    float lf = glm::length(from), lt = glm::length(to);
    // A vector of almost no length has no direction, and dividing by it would spoil the result, so
    // the answer is no rotation and angle 0.
    if (lf < 1e-6f || lt < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = from / lf, t = to / lt;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    float c = glm::clamp(glm::dot(f, t), -1.0f, 1.0f);
    angle = glm::degrees(std::acos(c));
    glm::vec3 axis = glm::cross(f, t);
    if (glm::length(axis) < 1e-6f) {
        if (c > 0) return glm::quat(1, 0, 0, 0);
        // Opposite vectors: half a turn about any axis square to from.
        axis = glm::cross(f, glm::vec3(1, 0, 0));
        // When from lies along x, the first cross product vanishes, so y is used: (1,0,0) then
        // gives the axis (0,0,1).
        if (glm::length(axis) < 1e-6f) axis = glm::cross(f, glm::vec3(0, 1, 0));
    }
    return glm::angleAxis(glm::radians(angle), glm::normalize(axis));
}

engine::SceneObject* Tools3D::findChild(engine::SceneObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (auto* hit = findChild(root->child(i), name)) return hit;
    }
    return nullptr;
}

void Tools3D::setAllLayer(engine::SceneObject* obj, int layer) {
    if (obj) setLayerRec(obj, layer);
}
