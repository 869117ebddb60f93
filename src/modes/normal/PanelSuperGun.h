#pragma once
// The super-gun offer before a run or at the pickup: the advertisement sends "GAME_SUPER_GUN".
// Without a context (the pickup paused the run) closing resumes play.
#include <functional>

#include "modes/normal/OfferPanel.h"

namespace engine::ui {
class Button;
}

struct PanelSuperGunContext {
    std::function<void()> cb;
};

class PanelSuperGun : public OfferPanel {
  public:
    PanelSuperGun() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://superGun/PanelSuperGun"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "超级武器界面"; }
    void onLoaded() override;
    void on_click_buttonAd();
    void on_click_buttonClose() { doClose(); }

    std::string advId = "super_gun";
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonClose = nullptr;
};
