#pragma once
// The run's pause dialog with the rewards taken so far, and the reward card they share with the start
// treasure.
#include <string>

#include "meta/challenge/ChallengeCards.h"
#include "ui/base/CustomComponent.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Graph;
class Group;
class List;
class Loader;
class Text;
}  // namespace engine::ui

// One challenge_reward_db row: name, icon, text, the max-level or normal back and the star level.
class CustomItemPause : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://challengeMain/CustomItemPause";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void setGameInfo(int rewardId);
    // Stars shown on the card's star row.
    int starsShown();
    RewardCardNodes nodes();

    engine::ui::Node* maxBulletBg = nullptr;
    engine::ui::Node* normalBg = nullptr;
    engine::ui::Graph* graphEff = nullptr;
    engine::ui::Loader* loaderName = nullptr;
    engine::ui::Loader* loaderIcon = nullptr;
    engine::ui::Text* labelDesc = nullptr;
    engine::ui::Group* starGroup = nullptr;
};

class PanelChallengePause : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeMain/PanelChallengePause"; }
    std::string PANEL_NAME() const override { return "挑战模式暂停界面"; }
    void getExportNodeNames() override;
    void onLoaded() override { fillData(); }
    void fillData();
    void on_click_buttonCotinue();
    void on_click_buttonGameOver();

    engine::ui::List* listReward = nullptr;
    engine::ui::Button* buttonGameOver = nullptr;
    engine::ui::Button* buttonCotinue = nullptr;

  private:
    bool done_ = false;
};
