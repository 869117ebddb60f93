#pragma once
// The launch-reward prompt: enter asks the host for its launch-reward scene; closes on its result.
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
}

class PanelLaunchReward : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://main/PanelLaunchReward"; }
    std::string PANEL_NAME() const override { return "侧拉栏"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void on_click_buttonEnter();
    void on_click_buttonClose();
    void refreshButtton() {}
    void initReward() {}

    engine::ui::Button* buttonEnter = nullptr;
    engine::ui::Button* buttonClose = nullptr;
};
