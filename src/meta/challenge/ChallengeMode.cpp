/*
 * Hooks the challenge screens into the launcher and the bonus stages by registering callbacks, so
 * those layers can open the screens without knowing their classes. The two main-menu entries share
 * one opener and one way back; the arena flag alone tells them apart. Bonus stages reuse the win
 * and lose panels with bEasterEggStage set in the context.
 */
#include "meta/challenge/ChallengeMode.h"

#include "framework/core/Director.h"
#include "meta/challenge/ChallengeScreens.h"
#include "meta/challenge/CustomChallengeBlessItem.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/BonusResult.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/ModeLauncher.h"

void registerChallengeWidgets() {
    RegisterFui::provide<CustomChallengeBlessItem>("ui://challengeBless/CustomChallengeBlessItem");
    registerChallengeScreens();
}

void registerBonusResultScreens() {
    // closeCb is taken by value, so whichever branch runs may move it into its context; the panel
    // then holds the callback.
    BonusResult::setOpener([](bool bWin, int gotCoin, std::function<void()> closeCb) {
        if (bWin) {
            PanelChallengeWinGameContext ctx;
            ctx.bEasterEggStage = true;
            ctx.closeCb = std::move(closeCb);
            ctx.gotCoin = gotCoin;
            Director::openPanelByWait<PanelChallengeWinGame>(ctx);
        } else {
            PanelChallengeLoseGameContext ctx;
            ctx.bEasterEggStage = true;
            ctx.closeCb = std::move(closeCb);
            ctx.gotCoin = gotCoin;
            Director::openPanelByWait<PanelChallengeLoseGame>(ctx);
        }
    });
}

void openChallengeMain(bool arena) {
    // The manager learns which entry was used before the panel is requested, so the lobby is
    // already entered when the panel opens.
    mgrChallengeGame::enterLobby(arena);
    // Stays empty for the plain lobby; only the arena entry passes a context.
    std::any ctx;
    if (arena) ctx = PanelChallengeMainContext{1};
    Director::openPanelByWait<PanelChallengeMain>(std::move(ctx));
}

void registerChallengeMode() {
    // Captures nothing, so both entries can hold a copy of it.
    auto back = [] { mgrChallengeGame::leaveLobby(); };
    // The challenge button opens the lobby; the arena button opens it straight into the arena.
    ModeLauncher::registerMode(ModeLauncher::CHALLENGE, {[] { openChallengeMain(false); }, back});
    ModeLauncher::registerMode(ModeLauncher::VEDIDOV, {[] { openChallengeMain(true); }, back});
}
