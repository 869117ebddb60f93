/*
 * Opens the challenge main screen, starts a run from it and raises the level-up pick, with a
 * picture at each stage. Every stage builds on the one before, so a run that does not start ends
 * the function at once.
 */
#include "RunShots.h"

#include "engine/core/Log.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeReward.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "shotkit/ShotSession.h"

bool shootRunScreens(ShotSession& session) {
    Director::openPanel<PanelChallengeMain>();
    bool ok = session.shot(240, "lobby.png");
    PanelChallengeMain* lobby = Director::findPanel<PanelChallengeMain>();
    // The template's first segment lets the run start; a few seconds at most.
    int started = 0;
    // Asks once per frame until doStartGame returns 1, at most 300 times. Without a lobby the loop
    // is skipped and started stays 0, which leads to the error below.
    for (int i = 0; lobby && i < 300 && started != 1; ++i) {
        started = lobby->doStartGame(true);
        if (started != 1) session.step(1);
    }
    if (started != 1) {
        engine::Log::error("challengeshots: the challenge run did not start");
        return false;
    }
    ok &= session.shot(90, "run.png");
    // Enough points for the first level: the level-up pick opens over the run.
    mgrChallengeGame::addRoleLevelPoint(8, nullptr, false);
    KVEventDispatcher::Update();
    ok &= session.shot(70, "runpick.png");
    // The picture can be written without the pick in it, so its presence is checked separately.
    if (!Director::findPanel<PanelChallengeReward>()) {
        engine::Log::error("challengeshots: no level-up pick over the run");
        ok = false;
    }
    if (auto* pick = Director::findPanel<PanelChallengeReward>()) pick->doClose();
    session.step(5);
    if ((lobby = Director::findPanel<PanelChallengeMain>())) lobby->close(true);
    session.step(5);
    return ok;
}
