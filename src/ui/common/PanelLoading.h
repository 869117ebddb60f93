#pragma once
// The loading screen of the splash scene: progress bar and percentage, logo, licence text, age note.
// Its context is the director's scene-open id; on its own "RES_LOAD_END" it sends
// "WAIT_LOADING_CLOSE" and closes (after a tap when the age note is shown).
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Loader;
class ProgressBar;
class Text;
}  // namespace engine::ui

class PanelLoading : public PanelBase {
  public:
    PanelLoading();
    std::string getSourceName() override { return "ui://load/PanelLoading"; }
    std::string PANEL_NAME() const override { return "加载界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void onProgress(float p);
    void onLoadEnd(int id);
    void on_click_buttonAgeTip();

    // Shows the second logo for the channel game "Tarnwick", else the first.
    static void showChannelLogo(engine::ui::Loader* logo1, engine::ui::Loader* logo2);
    // "{0}%" of the integer part of p x 100.
    static std::string progressText(float p);

    engine::ui::Loader* loaderLogo1 = nullptr;
    engine::ui::Loader* loaderLogo2 = nullptr;
    engine::ui::Text* labelProgress = nullptr;
    engine::ui::Text* labelClickTip = nullptr;
    engine::ui::Text* labelLicenseInfo = nullptr;
    engine::ui::ProgressBar* progressBardLoading = nullptr;
    engine::ui::Button* buttonAgeTip = nullptr;

  private:
    bool closeSent_ = false;
    void finish();
};
