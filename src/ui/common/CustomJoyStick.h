#pragma once
// An on-screen joystick that only shows where the finger is; it reports nothing.
#include <glm/vec2.hpp>

#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Graph;
class Image;
}  // namespace engine::ui

class CustomJoyStick : public CustomComponent {
  public:
    std::string getSourceName() override { return "ui://main/CustomJoyStick"; }
    void getExportNodeNames() override;
    void onCreate() override;

    engine::ui::Graph* touchArea = nullptr;
    engine::ui::Image* spriteBg = nullptr;
    engine::ui::Image* spriteCenter = nullptr;
    glm::vec2 touchStart{0};
    int touchId = -1;
};
