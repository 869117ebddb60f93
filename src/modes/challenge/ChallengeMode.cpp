#include "modes/challenge/ChallengeMode.h"

#include "meta/challenge/ChallengeScreens.h"
#include "meta/challenge/CustomChallengeBlessItem.h"
#include "framework/core/Director.h"
#include "modes/challenge/PanelChallengeGame.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/ModeLauncher.h"

void registerChallengeWidgets() {
    RegisterFui::provide<CustomChallengeBlessItem>("ui://challengeBless/CustomChallengeBlessItem");
    registerChallengeScreens();
}

void registerChallengeMode() {
    ModeEntry entry;
    // PENDING(challenge lobby): enter opens PanelChallengeMain (and bChallengeVedIdov is set for the
    // arena button); until then the challenge button plays the selected stage on the run screen.
    entry.enter = [] {
        mgrChallengeGame::bChallenge = true;
        Director::openPanelByWait<PanelChallengeGame>();
    };
    entry.onMainMenu = [] {
        mgrChallengeGame::bChallenge = false;
        mgrChallengeGame::bChallengeVedIdov = false;
    };
    ModeLauncher::registerMode(ModeLauncher::CHALLENGE, std::move(entry));
}
