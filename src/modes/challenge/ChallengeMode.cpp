#include "modes/challenge/ChallengeMode.h"

#include "meta/challenge/ChallengeScreens.h"
#include "meta/challenge/CustomChallengeBlessItem.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/ModeLauncher.h"

void registerChallengeWidgets() {
    RegisterFui::provide<CustomChallengeBlessItem>("ui://challengeBless/CustomChallengeBlessItem");
    registerChallengeScreens();
}

void registerChallengeMode() {
    ModeEntry entry;
    // PENDING(challenge lobby): enter opens PanelChallengeMain with mgrChallengeGame.bChallenge set (and
    // bChallengeVedIdov for the arena button); until then the menu's buttons stay where they are.
    entry.onMainMenu = [] {
        mgrChallengeGame::bChallenge = false;
        mgrChallengeGame::bChallengeVedIdov = false;
    };
    ModeLauncher::registerMode(ModeLauncher::CHALLENGE, std::move(entry));
}
