#pragma once
// A change of the run's coins, sent immediately; receivers read it during the delivery only.
#include <glm/glm.hpp>

namespace engine {
class Camera;
}

struct GamePlayerAddCoinData {
    int allCoin = 0;
    int addNum = 0;
    glm::vec3 hitPos{0};
    engine::Camera* camera = nullptr;  // the run camera that sees hitPos; may be null
};
