#pragma once
// The golden-egg dialog: each tap swings the hammer, fills the bar and throws coins out of the egg;
// enough live taps smash it. The coins of the current stage are shown in the got-item dialog, and
// "EGG_REWARD" goes out when the player closes that.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Component;
class ProgressBar;
}  // namespace engine::ui

class PanelEgg : public PanelBase {
  public:
    // The coins the smashed egg gives (set by the mode whose stage row holds them; unset gives 0).
    static inline std::function<int()> rewardAmount;
    PanelEgg();
    void Dispose() override;
    std::string getSourceName() override { return "ui://egg/PanelEgg"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "砸金蛋界面"; }
    void onLoaded() override;

    void init();
    // Expires taps and drains the bar; runs every frame while the dialog is on screen.
    void update(float dt);
    void on_click_buttonEgg();
    void on_click_buttonClose();
    void addProgress();
    bool judgeOver();
    void createMoneyEffect(int count);
    double progress() const { return progress_; }

    bool bStart = false;
    int iMinTime = 3;
    int iMaxCount = 10;
    std::vector<float> aClickTime;
    bool bOver = false;
    engine::SequencePtr seqHammer;
    engine::SequencePtr seqEgg;

    engine::ui::Component* nodeEgg = nullptr;
    engine::ui::Component* nodeHammer = nullptr;
    engine::ui::ProgressBar* progressBarClick = nullptr;
    engine::ui::Button* buttonEgg = nullptr;
    engine::ui::Button* buttonClose = nullptr;

  private:
    void setProgress(double v);

    double progress_ = 0;
    int frameHook_ = 0;
};
