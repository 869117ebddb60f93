#pragma once
// The two screens that end a challenge run: the win (run coins plus the stage's pass reward, doubled
// by a video) and the loss (retry with the run coins, doubled by a video); both list the pieces
// picked up in the run and hand exactly one result to the main screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/challenge/ChallengeCards.h"
#include "ui/base/CustomComponent.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Controller;
class List;
class Loader;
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

struct PanelChallengeLoseGameContext {
    int gotCoin = 0;
    bool bEasterEggStage = false;
    std::function<void()> closeCb;
    bool bVedIdovStage = false;
};

// One picked-up piece of a result list, by its id in the bag.
class CustomItemEquipResult : public PieceCell {
  public:
    static constexpr const char* URL = "ui://game/CustomItemEquipResult";
    std::string getSourceName() override { return URL; }
};

// What both result screens do with the run's pickups and their one result.
class ChallengeResultPanel : public PanelBase {
  public:
    ChallengeResultPanel() { bOpenAndCloseAnim = true; }
    // The run's pickups still in the bag (a piece sold or merged meanwhile is left out).
    std::vector<int> stageEquipList;

  protected:
    void fillGotEquipList(engine::ui::List* list);
    // One more level-1 piece of every listed piece still in the bag.
    void addPieceCopies();
    // True once per screen: the caller sends the result.
    bool takeResult();
    // The close callback once, then the animated close.
    void finish(const std::function<void()>& closeCb);

  private:
    bool resultTaken_ = false;
    bool finished_ = false;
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
