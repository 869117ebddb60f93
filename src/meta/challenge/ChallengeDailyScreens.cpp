#include "meta/challenge/ChallengeDailyScreens.h"

#include "framework/core/Director.h"
#include "meta/challenge/ChallengeRewardRows.h"
#include "meta/challenge/PanelChallengeBag.h"
#include "meta/challenge/PanelChallengeDailyChallenge.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeShop.h"
#include "meta/challenge/PanelChallengeSign.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "ui/base/RegisterFui.h"

void registerChallengeDailyScreens() {
    RegisterFui::provide<CustomChallgenSignItem>(CustomChallgenSignItem::URL);
    RegisterFui::provide<CustomStageRewardItem>(CustomStageRewardItem::URL);
    // The lobby's buttons and its sign-in button's state.
    PanelChallengeMain::openShop = ChallengeDailyScreens::openShop;
    PanelChallengeMain::openSign = ChallengeDailyScreens::openSign;
    PanelChallengeMain::openStageReward = ChallengeDailyScreens::openStageReward;
    PanelChallengeMain::openDailyChallenge = ChallengeDailyScreens::openDailyChallenge;
    PanelChallengeMain::signEnabled = &mgrChallengeSign::isEnableSign;
    PanelChallengeMain::signRedPoint = &mgrChallengeSign::isCanShowRedPoint;
    // The bag's shop tab opens the shop, the shop's equipment tab the bag the lobby's does.
    PanelChallengeBag::openShop = ChallengeDailyScreens::openShop;
    PanelChallengeShop::openBag = [] {
        if (PanelChallengeMain::openBag) PanelChallengeMain::openBag();
    };
}

namespace ChallengeDailyScreens {
// Behind the wait overlay while their packages load, as every lobby screen.
void openShop() { Director::openPanelByWait<PanelChallengeShop>(); }
void openSign() { Director::openPanelByWait<PanelChallengeSign>(); }
void openStageReward() { Director::openPanelByWait<PanelChallengeStageReward>(); }
void openDailyChallenge() { Director::openPanelByWait<PanelChallengeDailyChallenge>(); }
}  // namespace ChallengeDailyScreens
