#pragma once
// Payload of "EGG_REWARD": the coins won and the egg's global position (where the coin fly-in starts).
#include <glm/vec2.hpp>

struct PanelEggMsgData {
    int count = 0;
    glm::vec2 pos{0};
};
