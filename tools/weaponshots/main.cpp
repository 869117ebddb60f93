// The game with every challenge weapon raised at its top and a bell piece worn once the first road is
// in place, as the armed end-to-end run plays it; with --screenshot it draws the armed hero's frame.
// weaponshots --autoplay --mode challenge --frames N --screenshot F.png (under xvfb-run).
#include <cstdio>

#include "app/ChallengeArms.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "modes/challenge/mgrChallengeGame.h"

int main(int argc, char** argv) {
    engine::Engine::instance().addHook(engine::FramePhase::PreUpdate, [] {
        static bool armed = false;
        if (armed || !mgrChallengeGame::bStart || !mgrChallengeGame::bRunNodeLoaded) return;
        armed = true;
        ChallengeArms::raiseAll();
        std::printf("armed: bell %d\n", ChallengeArms::equipBell() ? 1 : 0);
    });
    return GameApp::run(argc, argv);
}
