#pragma once
// The notice of the new bullet after a won underworld stage; its button sends "GAME_NEXT" with the
// run's coins (no pass reward).
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
}

class PanelGetLeiFu : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://adGetCoin/PanelGetLeiFu"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "恭喜获得雷符弹窗"; }
    void on_click_buttonClose();
    engine::ui::Button* buttonClose = nullptr;
    bool bEnded = false;
};
