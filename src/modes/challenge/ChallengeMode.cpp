/*
 * Ties the challenge screens to the main menu: it provides their widgets, and registers two
 * entries that open the same panel with different flags and context.
 */
#include "modes/challenge/ChallengeMode.h"

#include "framework/core/Director.h"
#include "meta/challenge/ChallengeScreens.h"
#include "meta/challenge/CustomChallengeBlessItem.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/ModeLauncher.h"

void registerChallengeWidgets() {
    RegisterFui::provide<CustomChallengeBlessItem>("ui://challengeBless/CustomChallengeBlessItem");
    registerChallengeScreens();
}

void openChallengeMain(bool arena) {
    // Both flags are written on every opening, before the panel is requested, so a lobby visit
    // never inherits the arena flag.
    mgrChallengeGame::bChallenge = true;
    mgrChallengeGame::bChallengeVedIdov = arena;
    std::any ctx;
    // The lobby passes an empty context; only the arena fills it.
    if (arena) ctx = PanelChallengeMainContext{1};
    Director::openPanelByWait<PanelChallengeMain>(std::move(ctx));
}

void registerChallengeMode() {
    auto back = [] {
        mgrChallengeGame::bChallenge = false;
        mgrChallengeGame::bChallengeVedIdov = false;
    };
    // The challenge button opens the lobby; the arena button opens it straight into the arena.
    ModeLauncher::registerMode(ModeLauncher::CHALLENGE, {[] { openChallengeMain(false); }, back});
    ModeLauncher::registerMode(ModeLauncher::VEDIDOV, {[] { openChallengeMain(true); }, back});
}
