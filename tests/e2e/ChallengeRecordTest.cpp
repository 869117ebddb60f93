// The challenge record and the equipment store across a clean stop and a SIGKILL: what the player
// won and owned before either is there after the restart.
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
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"

namespace {

namespace fs = std::filesystem;

// Prints the saved state the managers loaded, in one line.
void printState() {
    using M = mgrChallengeGame;
    std::string bag;
    for (const auto& k : mgrEquip::getEquipLevelIdList()) {
        const auto* p = mgrEquip::getEquipLevelDict().find(k);
        bag += k + ":" + std::to_string((*p)->equipId) + "@" + std::to_string((*p)->level) + " ";
    }
    const EquipLevel* slot = mgrEquip::getEquippedByTypeId(2);
    std::printf("STATE stage=%s shown=%d atk=%d reward2=%d bag=%sslot2=%d@%d\n", M::curStageId.c_str(),
                M::curShowStageId, M::baseAtkNum, M::getStageRewardState(2), bag.c_str(), slot ? slot->id : 0,
                slot ? slot->level : 0);
    std::fflush(stdout);
}


class ChallengeRecordE2E : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("e2e_challenge_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    e2e::GameChild child(long frames) const {
        e2e::GameChild c;
        c.dataDir = dir / "data";
        c.frameBound = frames;
        c.runs = 0;
        return c;
    }
};

TEST_F(ChallengeRecordE2E, ProgressAndPiecesSurviveAStopAndASigkill) {
    // First run: win stage 2, raise the base attack, own and wear pieces; a clean stop.
    auto first = child(60 * 6);
    first.before = [] {
        e2e::onceLoaded<mgrEquip, mgrChallengeGame>([](long f) {
            if (f != 0) return;
            printState();
            mgrChallengeGame::curStageId = "2";
            mgrChallengeGame::curShowStageId = 2;
            mgrChallengeGame::passStage();
            mgrChallengeGame::addBaseAtkNum(4);
            int weapon = mgrEquip::addEquip(1001, 3);
            mgrEquip::addEquip(1025, 1);
            mgrEquip::equipToRole(2, *mgrEquip::getEquipLevelDict().find(std::to_string(weapon)));
            mgrEquip::tryUpgradeEquipLevel(weapon, true);
        });
    };
    auto r1 = first.run(dir / "run1.log");
    ASSERT_EQ(e2e::stateLine(r1.log), "STATE stage=1 shown=1 atk=5 reward2=0 bag=slot2=0@0") << r1.log.substr(0, 4000);

    // Second run: the first run's state is back; one more piece and a claimed reward, then SIGKILL
    // two seconds later (the record writes itself within a second).
    auto second = child(60 * 30);
    second.before = [] {
        e2e::onceLoaded<mgrEquip, mgrChallengeGame>([](long f) {
            if (f == 0) {
                printState();
                mgrEquip::addEquip(1009, 2);
                mgrChallengeGame::receiveStageReward(2);
            }
            if (f == 120) e2e::killAfterSaving();
        });
    };
    auto r2 = second.run(dir / "run2.log");
    EXPECT_EQ(r2.status, 128 + SIGKILL);
    EXPECT_EQ(e2e::stateLine(r2.log), "STATE stage=3 shown=3 atk=9 reward2=1 bag=1:1001@4 2:1025@1 slot2=1@4");

    // Third run: everything of both runs.
    auto third = child(60 * 3);
    third.before = [] {
        e2e::onceLoaded<mgrEquip, mgrChallengeGame>([](long f) {
            if (f == 0) printState();
        });
    };
    auto r3 = third.run(dir / "run3.log");
    EXPECT_EQ(e2e::stateLine(r3.log), "STATE stage=3 shown=3 atk=9 reward2=2 bag=1:1001@4 2:1025@1 3:1009@2 slot2=1@4")
        << r3.log.substr(0, 4000);
}

}  // namespace
