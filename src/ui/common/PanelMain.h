/*
 * Declares a full-style menu whose widget pointers start null. getExportNodeNames binds them to
 * the layout and their click handlers, and onLoaded reads them, so the binding has to come first.
 * The buttons are still tested for null before their visibility is set.
 */
#pragma once
// The main menu: normal mode, challenge mode, the arena entry and the launch-reward prompt.
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Loader;
class Text;
}  // namespace engine::ui

class PanelMain : public PanelBase {
  public:
    PanelMain();
    std::string getSourceName() override { return "ui://main/PanelMain"; }
    std::string PANEL_NAME() const override { return "主界面"; }
    void Dispose() override;
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonNormalMode();
    void on_click_buttonChallengeMode();
    void on_click_buttonStartGameVedIdov();
    void on_click_buttonLaunchReward();

    engine::ui::Loader* loaderLogo1 = nullptr;
    engine::ui::Loader* loaderLogo2 = nullptr;
    engine::ui::Button* buttonLaunchReward = nullptr;
    engine::ui::Button* buttonNormalMode = nullptr;
    engine::ui::Button* buttonChallengeMode = nullptr;
    engine::ui::Button* buttonStartGameVedIdov = nullptr;
    engine::ui::Text* labelTip = nullptr;
};
