/*
 * Declares a panel whose give-up button simply closes it and whose offered amount is a plain
 * member.
 */
#pragma once
// An item-got panel with an extra-amount offer (UI_TOP layer).
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Loader;
class Text;
}  // namespace engine::ui

class PanelItemGet : public PanelBase {
  public:
    PanelItemGet();
    std::string getSourceName() override { return "ui://main/PanelItemGet"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;

    void on_click_btn_giveup() { close(false); }
    void on_click_btn_ad() {}

    // Read once, in onLoaded, so a different amount has to be set before then to reach the label.
    int moreItemCount = 500;
    engine::ui::Button* btn_giveup = nullptr;
    engine::ui::Button* btn_ad = nullptr;
    engine::ui::Loader* icon_item = nullptr;
    engine::ui::Text* moreCoinCount = nullptr;
};
