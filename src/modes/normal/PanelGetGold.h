/*
 * Declares the win panel, its multiplier table and the state its payment depends on. The coins
 * arrive with the context in onLoaded; rewardBase adds the pass reward, and doEnd multiplies by a
 * scale from scaleArr or by 1. The click handlers and the advertisement listener share bVideoAded
 * and bEnded.
 */
#pragma once
// The win panel: the run's coins plus the stage's pass reward, times the multiplier under the wheel's
// needle when the player watches the advertisement. Pays once, through "GAME_NEXT".
#include <memory>
#include <string>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Node;
class Text;
class Transition;
}  // namespace engine::ui
class CustomItemCoin;
class Timer;

class PanelGetGold : public PanelBase {
  public:
    PanelGetGold();
    void Dispose() override;
    std::string getSourceName() override { return "ui://getgold/PanelGetGold"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "成功结算"; }
    void onLoaded() override;

    // Indexed by getWheelHandleIdx() - 1: the middle slot, 4, pays four times the base, slots 2
    // and 6 three times, the others twice.
    static constexpr int scaleArr[7] = {2, 3, 2, 4, 2, 3, 2};
    std::string advId = "suc_result_multiple";
    int getWheelHandleIdx() const;
    int getCurRewardCount() const;
    int rewardBase() const;
    void fillAd();
    void doEnd(int scale);
    void on_click_buttonClose();
    void on_click_buttonAd();
    void on_click_buttonShare();
    // The layout's needle swing.
    engine::ui::Transition* wheelTransition() const;

    float _oriBtnsPosY = 0;
    bool showedBanner = false;
    // Set at the click on the ad button, before the advertisement has finished.
    bool bVideoAded = false;
    // Guards doEnd, so closing and a late advertisement event can't both pay.
    bool bEnded = false;
    int coins = 0;

    // Bound by getExportNodeNames; the code tests these pointers for null before using them.
    engine::ui::Node* nodeWheelHand = nullptr;
    CustomItemCoin* comItemCoin = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonShare = nullptr;
    engine::ui::Text* labelEnemyName = nullptr;
    engine::ui::Text* labelBtnGot = nullptr;
    engine::ui::Text* labelStageCoin = nullptr;
    engine::ui::Text* labelClose = nullptr;
    engine::ui::Text* labelAd = nullptr;
    engine::ui::Node* groupInfo = nullptr;
    engine::ui::Node* groupWheel = nullptr;
    engine::ui::Node* groupAd = nullptr;
    engine::ui::Node* groupBtns = nullptr;

  private:
    void everyFrame();
    int frameHook_ = -1;
    std::shared_ptr<Timer> bannerTimer_;
};
