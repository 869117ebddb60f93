// The game with every challenge weapon raised at its top and a bell piece worn once the first road is
// in place, as the armed end-to-end run plays it; with --screenshot it draws the armed hero's frame.
// weaponshots --autoplay --mode challenge --frames N --screenshot F.png (under xvfb-run). In an arena
// run (--mode arena) the six arena weapons go to their top once the start pick has closed.
#include <cstdio>

#include "app/ChallengeArms.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

int main(int argc, char** argv) {
    engine::Engine::instance().addHook(engine::FramePhase::PreUpdate, [] {
        static bool armed = false;
        if (armed || !mgrChallengeGame::bStart || !mgrChallengeGame::bRunNodeLoaded) return;
        armed = true;
        ChallengeArms::raiseAll();
        std::printf("armed: bell %d\n", ChallengeArms::equipBell() ? 1 : 0);
    });
    engine::Engine::instance().addHook(engine::FramePhase::PreUpdate, [] {
        using M = mgrChallengeVedIdovGame;
        static bool armed = false;
        if (armed || !M::bStart || M::bPause || !M::bRunNodeLoaded) return;
        armed = true;
        for (int w = 1; w <= 6; ++w)
            for (int l = 0; l < 8; ++l) M::addBulletLevel(w);
        std::printf("armed: arena weapons at their top\n");
    });
    return GameApp::run(argc, argv);
}
