#pragma once
// A change of the hero's bullet power, sent immediately; receivers read it during the delivery only.
#include <glm/glm.hpp>

namespace engine {
class Camera;
}

struct GamePlayerAddPowerData {
    int allPower = 0;
    int addNum = 0;
    glm::vec3 hitPos{0};
    engine::Camera* camera = nullptr;  // may be null when bChangeNumAtOnce
    bool bChangeNumAtOnce = false;     // show allPower at once, without fly-in icons
};
