#pragma once
// A change of the run's role-level points, sent immediately; read during the delivery only.
#include <glm/glm.hpp>

namespace engine {
class Camera;
}

struct GamePlayerAddRoleLevelPointData {
    int allPoint = 0;
    int addPoint = 0;
    glm::vec3 hitPos{0};
    engine::Camera* camera = nullptr;
};
