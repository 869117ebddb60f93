// A challenge stage played headless by the scripted player with every weapon raised to its top at the
// start (through the challenge manager, as picks would) and a bell piece worn: won, with the levels on
// the line after the run's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "app/ChallengeArms.h"
#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "modes/challenge/mgrChallengeGame.h"

TEST(ChallengeArmedRun, AStageWithEveryWeaponAtItsTopAndABellIsWon) {
    e2e::fs::path dir = e2e::fs::temp_directory_path() / ("e2e_challenge_armed_" + std::to_string(::getpid()));
    e2e::fs::remove_all(dir);
    e2e::fs::create_directories(dir);
    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.runs = 1;
    child.mode = AutoPlayer::Mode::Challenge;
    child.before = [] {
        // Armed once, when the first road has loaded.
        engine::Engine::instance().addHook(engine::FramePhase::PreUpdate, [] {
            static bool armed = false;
            if (armed || !mgrChallengeGame::bStart || !mgrChallengeGame::bRunNodeLoaded) return;
            armed = true;
            ChallengeArms::raiseAll();
            bool bell = ChallengeArms::equipBell();
            std::printf("armed: bell %d\n", bell ? 1 : 0);
        });
    };
    e2e::ChildRun r = child.run(dir / "child.log");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("armed: bell 1"), std::string::npos) << r.log;
    std::smatch m;
    const std::regex won("autoplay: run 1 challenge stage 1 won coins (\\d+) frames (\\d+)\n");
    EXPECT_TRUE(std::regex_search(r.log, m, won)) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 1 weapons=1:5,2:5,3:5,4:5,5:5,6:5 revives"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("1 runs, 1 won"), std::string::npos) << r.log;
    e2e::fs::remove_all(dir);
}
