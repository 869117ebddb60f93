#pragma once
// The level-up pick: three reward cards drawn from challenge_reward_db, one taken; rerolls (free with
// the right hat three times a run, else for a video) and, once a run, all three for a video. The run
// holds its pause from 0.2 s after the dialog opens until it closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
}
class Timer;

struct PanelChallengeRewardContext {
    std::function<void()> cb;
};

class PanelChallengeReward : public PanelBase {
  public:
    static constexpr const char* EFFECT_MAX_LEVEL = "Assets/Artist/effect/prefab/fx_ui_rec_purple.prefab";
    static constexpr int FREE_EXCHANGES = 3;

    std::string getSourceName() override { return "ui://challengeReward/PanelChallengeReward"; }
    std::string PANEL_NAME() const override { return "挑战关卡奖励列表界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;

    void refreshBtnState();
    // Take-all offer, a fresh draw, then the cards.
    void fillData();
    // The cards of rewardIdList: images, backs, stars, markers, the max-level glow.
    void fillCards();
    void doClickReward(int index);
    // Resume (when this dialog paused the run), the context's callback, close; once.
    void doClose();
    void on_click_buttonReward1() { doClickReward(1); }
    void on_click_buttonReward2() { doClickReward(2); }
    void on_click_buttonReward3() { doClickReward(3); }
    void on_click_buttonExchange();
    void on_click_buttonAd();
    void on_click_buttonAdGetAll();
    // Card 1..3 and its marker.
    engine::ui::Button* card(int index) const;
    bool recommended(int index) const;

    std::string advId = "reward_change_challenge";
    std::string advId2 = "ad_get_all_reward_challenge";
    std::vector<int> rewardIdList;
    bool bStatised = false;
    engine::ui::Button* buttonExchange = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonAdGetAll = nullptr;
    engine::ui::Button* buttonReward1 = nullptr;
    engine::ui::Button* buttonReward2 = nullptr;
    engine::ui::Button* buttonReward3 = nullptr;

  private:
    void onAdvShowSuc(const std::string& advName);
    std::shared_ptr<Timer> pauseTimer_;
    bool paused_ = false;
    bool done_ = false;
};
