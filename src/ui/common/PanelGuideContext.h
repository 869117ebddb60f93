#pragma once
// The context of the tutorial panel: what it points at and what it says.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Node.h"
#include "ui/common/E_GUIDE_MASK_TYPE.h"

struct PanelGuideContext {
    engine::WeakRef<engine::ui::Node> target;
    std::vector<engine::WeakRef<engine::ui::Node>> dragTargets;
    float extraArena = 0;
    std::string content;
    glm::vec2 widget{0};
    int type = 0;
    float tipDelayTime = 0;
    bool bScene = false;
    int maskType = mask_click;
};
