#pragma once
// An unused lucky-wheel screen: the draw button only logs; the close button logs and closes.
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Component;
}  // namespace engine::ui

class PanelTurntable : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://turntable/PanelTurntable"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "无效界面"; }
    void on_click_btn_draw();
    void on_click_button_close();

    engine::ui::Component* table = nullptr;
    engine::ui::Button* btn_draw = nullptr;
    engine::ui::Button* button_close = nullptr;
};
