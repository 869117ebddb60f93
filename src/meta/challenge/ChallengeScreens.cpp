/*
 * Registers the creators of the challenge widgets and gives mgrChallengeGame the functions that
 * open its dialogs, so the run's logic can ask for a dialog without depending on the panel
 * classes. Widgets are provided under their URL. Equipment and daily screens register through
 * their own functions, called from here. The level-up and right-or-wrong-way openers first ask the
 * main panel whether a result is showing.
 */
#include "meta/challenge/ChallengeScreens.h"

#include "framework/core/Director.h"
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/ChallengeDailyScreens.h"
#include "meta/challenge/CustomItemStageRoleLevel.h"
#include "meta/challenge/PanelChallengeAdGotEquip.h"
#include "meta/challenge/PanelChallengeBag.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengePause.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "meta/challenge/PanelChallengeReward.h"
#include "meta/challenge/PanelChallengeRightWrongWay.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/RegisterFui.h"

void registerChallengeScreens() {
    RegisterFui::provide<CustomItemCoinChallenge>(CustomItemCoinChallenge::URL);
    RegisterFui::provide<CustomItemCoinShowChallenge>(CustomItemCoinShowChallenge::URL);
    RegisterFui::provide<CustomItemEnergyChallenge>(CustomItemEnergyChallenge::URL);
    RegisterFui::provide<CustomRoleInfoChallenge>(CustomRoleInfoChallenge::URL);
    RegisterFui::provide<CustomItemStagePrizeBox>(CustomItemStagePrizeBox::URL);
    RegisterFui::provide<CustomItemStageRoleLevel>(CustomItemStageRoleLevel::URL);
    RegisterFui::provide<CustomChallengeGotItem>(CustomChallengeGotItem::URL);
    RegisterFui::provide<CustomItemAdGotEquip>(CustomItemAdGotEquip::URL);
    RegisterFui::provide<CustomItemPause>(CustomItemPause::URL);
    RegisterFui::provide<CustomItemEquipResult>(CustomItemEquipResult::URL);
    registerEquipmentScreens();
    // Also sets the openers behind the lobby's shop, sign-in, stage reward and daily challenge
    // buttons.
    registerChallengeDailyScreens();
    // A run whose result shows opens no more picks.
    mgrChallengeGame::openLevelUpReward = [](std::function<void()> cb) {
        // Tested when the pick is requested. A request refused here ends without calling cb.
        if (PanelChallengeMain::resultShowing()) return;
        // Stays empty when there is no callback, so the panel gets a context only if there is
        // something to call back.
        std::any ctx;
        if (cb) ctx = PanelChallengeRewardContext{std::move(cb)};
        Director::openPanelByWait<PanelChallengeReward>(std::move(ctx));
    };
    mgrChallengeGame::openRightWrongWay = [] {
        // The same rule as for level-up picks, here without a callback to pass on.
        if (!PanelChallengeMain::resultShowing()) Director::openPanelByWait<PanelChallengeRightWrongWay>();
    };
    mgrChallengeGame::openAdGotEquip = [](std::function<void()> cb) {
        // Opened directly, not through openPanelByWait, and without asking about a showing result.
        // The context is passed even when cb is empty.
        Director::openPanel<PanelChallengeAdGotEquip>(PanelChallengeAdGotEquipContext{std::move(cb)});
    };
}
