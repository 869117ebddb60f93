#pragma once
// The loss that ends a challenge (or arena) run: retry with the run coins, doubled by a video; the
// pieces picked up in the run; exactly one result to the main screen.
#include <functional>
#include <string>

#include "meta/challenge/ChallengeResultPanel.h"

namespace engine::ui {
class Button;
class List;
class Node;
class Text;
}  // namespace engine::ui
class CustomItemCoinChallenge;

struct PanelChallengeLoseGameContext {
    int gotCoin = 0;
    bool bEasterEggStage = false;
    std::function<void()> closeCb;
    bool bVedIdovStage = false;
};

class PanelChallengeLoseGame : public ChallengeResultPanel {
  public:
    std::string getSourceName() override { return "ui://game/PanelChallengeLoseGame"; }
    std::string PANEL_NAME() const override { return "挑战关卡失败结算"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;

    void doClose();
    void on_click_buttonRetry();
    void on_click_buttonAd();
    void on_click_buttonShare();

    std::string advId = "lose_game_ad_get_double_challenge";
    PanelChallengeLoseGameContext ctx;

    CustomItemCoinChallenge* comItemCoin = nullptr;
    engine::ui::Button* buttonRetry = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonShare = nullptr;
    engine::ui::Text* labelStageCoin = nullptr;
    engine::ui::Text* labelVedIdovGotScore = nullptr;
    engine::ui::Node* imageGetEquipTitle = nullptr;
    engine::ui::Node* groupInfo = nullptr;
    engine::ui::Node* groupEquip = nullptr;
    engine::ui::Node* groupVedIdovScore = nullptr;
    engine::ui::List* equipList = nullptr;

  private:
    bool resumed_ = false;
};
