#pragma once
// Euler angles in degrees, applied Z first, then X, then Y (yaw about the up axis last), as scene
// objects and templates use them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Euler {
    static glm::quat toQuat(const glm::vec3& degrees);
    // Angles in [0, 360).
    static glm::vec3 fromQuat(const glm::quat& q);
};

}  // namespace engine
