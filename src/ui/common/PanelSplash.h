#pragma once
// A start screen with the channel buttons: add to desktop, reward jump list, the host's settings,
// leisure games and the settings panel; each channel button shows only where the channel offers it.
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Component;
class Group;
}  // namespace engine::ui
class CustomSourceBar;
class ScaleButton;

class PanelSplash : public PanelBase {
  public:
    PanelSplash();
    std::string getSourceName() override { return "ui://load/PanelSplash"; }
    std::string PANEL_NAME() const override { return "新主界面"; }
    void getExportNodeNames() override;
    void onWeight() override;
    void onLoaded() override;

    void updateButtonState();
    void on_click_buttonAddDesktop();
    void on_click_buttonRewardJump();
    void on_click_buttonPrivacy();
    void on_click_buttonLeisure();
    void on_click_buttonSetting();

    CustomSourceBar* comSourceBar = nullptr;
    engine::ui::Button* buttonAddDesktop = nullptr;
    engine::ui::Button* buttonRewardJump = nullptr;
    ScaleButton* buttonPrivacy = nullptr;
    engine::ui::Button* buttonLeisure = nullptr;
    engine::ui::Component* LLT_comJumpSingle = nullptr;
    engine::ui::Button* buttonSetting = nullptr;
    engine::ui::Group* groupChannelBtn = nullptr;

  private:
    void updateAddDesktop();
};
