// The scripted player's visits between two challenge runs from a fresh data folder: the sign-in day,
// the first stage's reward, the shop's free coins and its piece for coins taken; after a clean stop and
// after a SIGKILL the shop's takes and the sign-in count are there.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/ChildState.h"
#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "framework/core/Main.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "modes/challenge/mgrChallengeGame.h"

namespace {

namespace fs = std::filesystem;

void printState() {
    std::printf("STATE sign=%d shop1=%d shop2=%d box1=%d drawn=%d reward1=%d\n", mgrChallengeSign::get7Signin().count,
                mgrChallengeShop::getShopReceivedState(1), mgrChallengeShop::getShopReceivedState(2),
                mgrChallengeShop::getBoxReceivedState(1), mgrChallengeShop::getShopReward(1) > 0,
                mgrChallengeGame::getStageRewardState(1));
    std::fflush(stdout);
}


TEST(ChallengeVisit, TwoRunsWithTheVisitsBetweenAndTheirStateKeptOverAStopAndASigkill) {
    fs::path dir = fs::temp_directory_path() / ("e2e_challenge_visit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    e2e::GameChild play;
    play.dataDir = dir / "data";
    play.runs = 2;
    play.mode = AutoPlayer::Mode::Challenge;
    e2e::ChildRun r = play.run(dir / "play.log");
    ASSERT_EQ(r.status, 0) << r.log.substr(0, 6000);
    EXPECT_NE(r.log.find("autoplay: signed in day 1"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("autoplay: visit stage rewards 1 shop coins taken sign-in count 1"), std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("2 runs, 2 won"), std::string::npos) << r.log;

    // Restarted: the visit's results are there; one more take, then SIGKILL two seconds later.
    e2e::GameChild second;
    second.dataDir = dir / "data";
    second.runs = 0;
    second.frameBound = 60 * 30;
    second.before = [] {
        e2e::onceLoaded<mgrChallengeShop, mgrChallengeSign>([](long f) {
            if (f == 0) {
                printState();
                // The coin box: the visit opened the one for a video.
                mgrChallengeShop::setBoxReceivedState(1, 1);
            }
            if (f == 120) e2e::killAfterSaving();
        });
    };
    auto r2 = second.run(dir / "run2.log");
    EXPECT_EQ(r2.status, 128 + SIGKILL);
    EXPECT_EQ(e2e::stateLine(r2.log), "STATE sign=1 shop1=1 shop2=1 box1=0 drawn=1 reward1=2") << r2.log.substr(0, 4000);

    e2e::GameChild third = second;
    third.frameBound = 60 * 3;
    third.before = [] {
        e2e::onceLoaded<mgrChallengeShop, mgrChallengeSign>([](long f) {
            if (f == 0) printState();
        });
    };
    auto r3 = third.run(dir / "run3.log");
    EXPECT_EQ(e2e::stateLine(r3.log), "STATE sign=1 shop1=1 shop2=1 box1=1 drawn=1 reward1=2") << r3.log.substr(0, 4000);
    fs::remove_all(dir);
}

}  // namespace
