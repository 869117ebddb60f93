#pragma once
// An unused "not enough coins" dialog: its receive button does nothing, its close button closes it.
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
}

class PanelNoGold : public PanelBase {
  public:
    PanelNoGold();
    void Dispose() override;
    std::string getSourceName() override { return "ui://main/PanelNoGold"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "无效界面"; }
    void onLoaded() override;
    void on_click_btn_receive() {}
    void on_click_button_close() { close(); }

    engine::ui::Button* btn_receive = nullptr;
    engine::ui::Button* button_close = nullptr;
};
