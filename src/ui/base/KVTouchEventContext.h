#pragma once
// The touch record handed to touch callbacks (one per registered node, reused for every call).
#include <functional>
#include <glm/vec2.hpp>

struct KVTouchEventContext {
    bool bBegin = false;
    bool bMove = false;
    bool bCancel = false;
    bool bEnd = false;
    bool bClick = false;
    glm::vec2 curPos{0};
    glm::vec2 startPos{0};
    bool bTouch = false;
};

using KVTouchCallback = std::function<void(KVTouchEventContext&)>;
