#pragma once
// The start dialog: the stage's target score and the energy it costs; its OK button starts the run.
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Node;
class Text;
}  // namespace engine::ui

class PanelStartTarget : public PanelBase {
  public:
    PanelStartTarget() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://game/PanelStartTarget"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "开局目标"; }
    void onLoaded() override;
    void on_click_buttonOk();
    void on_click_buttonNativeBannerGo();

    engine::ui::Text* labelTarget = nullptr;
    engine::ui::Node* groupEnergyCost = nullptr;
    engine::ui::Button* buttonOk = nullptr;
    engine::ui::Button* buttonNativeBannerGo = nullptr;
};
