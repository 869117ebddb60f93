#pragma once
// The floating debug button: a bare button on the top layer that a touch drags around; a tap shorter
// than 0.2 s of game time opens the debug menu.
#include <glm/vec3.hpp>
#include <string>

#include "debug/DebugBase.h"

namespace engine::ui {
class Button;
}

class DebugGoldFinger : public DebugBase {
  public:
    static constexpr float kTapTime = 0.2f;

    DebugGoldFinger();
    void Dispose() override;
    std::string getSourceName() override { return "ui://debug/DebugGoldFinger"; }
    std::string PANEL_NAME() const override { return "DebugGoldFinger"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonOpen();
    // Follows the pointer: the panel's top-left corner where the pointer is, less where it was grabbed.
    void updatePos();
    bool dragging() const { return hookId_ != 0; }

    float startClickTime = 0;
    glm::vec3 offset{0, 0, 0};
    engine::ui::Button* buttonOpen = nullptr;

  private:
    void stopDrag();
    int hookId_ = 0;
};
