#pragma once
// The revive offer after a lost run: an ad revives, the countdown or a close gives up.
#include <functional>
#include <memory>
#include <string>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Controller;
}  // namespace engine::ui
class Timer;

struct PanelChallengeReviveContext {
    std::function<void()> closeCb;
};

class PanelChallengeRevive : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeRevive/PanelChallengeRevive"; }
    std::string PANEL_NAME() const override { return "挑战关卡复活界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;
    void on_click_buttonAd();
    void on_click_buttonOk() { doClose(); }
    void on_click_buttonClose() { doClose(); }
    // Gives up: the context's closeCb once, then the dialog closes.
    void doClose();

    int countDownTime = 5;
    std::string advId = "ad_revive_challenge";
    std::shared_ptr<Timer> countDownTimer;
    engine::ui::Controller* numCtrl = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Button* buttonOk = nullptr;
    engine::ui::Button* buttonAd = nullptr;

  private:
    void countDownStart();
    void stopCountDown();
    bool done_ = false;
    bool resumed_ = false;
};
