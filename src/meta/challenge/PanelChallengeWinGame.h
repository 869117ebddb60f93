#pragma once
// The win that ends a challenge run: run coins plus the stage's pass reward, doubled by a video; the
// pieces picked up in the run; exactly one result to the main screen.
#include <functional>
#include <memory>
#include <string>

#include "meta/challenge/ChallengeResultPanel.h"

namespace engine::ui {
class Button;
class List;
class Node;
class Text;
class Transition;
}  // namespace engine::ui
class CustomItemCoinChallenge;
class Timer;

struct PanelChallengeWinGameContext {
    bool bEasterEggStage = false;
    std::function<void()> closeCb;
    int gotCoin = 0;
};

class PanelChallengeWinGame : public ChallengeResultPanel {
  public:
    std::string getSourceName() override { return "ui://getgold/PanelChallengeWinGame"; }
    std::string PANEL_NAME() const override { return "挑战关卡通关界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;

    // R: the passRewardCount of row max(s - 1, 1), s = the challenge manager's curStageId when read.
    // The manager has moved on by then, so this is the stage just won in regular progress.
    int getCurRewardCount() const;
    int rewardBase() const { return ctx.gotCoin + getCurRewardCount(); }
    int getWheelHandleIdx() const;
    void fillAd();
    // Sends "GAME_NEXT_CHALLENGE" with scale * (coins + R) once (through the energy offer when it
    // is due), then closes.
    void doEnd(int scale);
    void doClose();
    void on_click_buttonClose();
    void on_click_buttonAdDouble();
    void on_click_buttonAd();
    void on_click_buttonShare();

    static constexpr int scaleArr[7] = {2, 3, 2, 4, 2, 3, 2};
    std::string advId = "suc_result_multiple_challenge";
    std::string advId2 = "win_game_ad_get_double_challenge";
    float _oriBtnsPosY = 0;
    bool showedBanner = false;
    bool bVideoAded = false;
    PanelChallengeWinGameContext ctx;

    CustomItemCoinChallenge* comItemCoin = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonAdDouble = nullptr;
    engine::ui::Button* buttonShare = nullptr;
    engine::ui::Text* labelBtnGot = nullptr;
    engine::ui::Text* labelStageCoin = nullptr;
    engine::ui::Text* labelStageCharge = nullptr;
    engine::ui::Text* labelClose = nullptr;
    engine::ui::Text* labelAd = nullptr;
    engine::ui::Node* nodeWheelHand = nullptr;
    engine::ui::Node* nodeBtnGotIcon = nullptr;
    engine::ui::Node* nodeStageChargeIcon = nullptr;
    engine::ui::Node* groupInfo = nullptr;
    engine::ui::Node* groupWheel = nullptr;
    engine::ui::Node* groupEquip = nullptr;
    engine::ui::Node* groupClose = nullptr;
    engine::ui::Node* groupAd = nullptr;
    engine::ui::Node* groupBtns = nullptr;
    engine::ui::List* equipList = nullptr;

  private:
    void sendNext(int scale);
    engine::ui::Transition* wheelTransition() const;
    void everyFrame();
    std::shared_ptr<Timer> bannerTimer_;
};
