// The bonus stages on the packed content, hosted by the stand-in host from the main menu: the scripted
// player wins each stage twice, the Lose style loses, and a restart reads the saved entry count.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "e2e/GameChild.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"

namespace {

// The save info is JSON text stored as a string inside the JSON record, so it is parsed twice.
// Exceptions are off: text that does not parse gives a value that is not an object, and the result
// is -1, which no real count equals.
int savedEntries(const e2e::fs::path& data) {
    nlohmann::json record = nlohmann::json::parse(e2e::readAll(data / "game" / "record_game517"), nullptr, false);
    if (!record.is_object()) return -1;
    nlohmann::json info = nlohmann::json::parse(record.value("mgrChallengeEasterEggGameSaveInfo", ""), nullptr, false);
    return info.is_object() ? info.value("enterEasteEggCount", -1) : -1;
}

// Sets up a child without starting it, so a caller can still change it, as the lose test does with
// the style. Two children made with the same dir share one save.
e2e::GameChild bonusChild(const e2e::fs::path& dir, int stage, int runs) {
    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.runs = runs;
    child.bonusStage = stage;
    child.before = [] {
        // The handler runs inside the child, and its printed line reaches the test through the
        // log. It shows the count in memory at the start of a stage, while savedEntries reads the
        // one on disk.
        KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_EASTER_EGG_GAME_START, [](const std::any&) {
            std::printf("fact start count %d\n", mgrChallengeEasterEggGame::currSaveInfo.enterEasteEggCount);
        });
    };
    return child;
}

// The parameter is the number of the bonus stage to play.
class BonusStage : public ::testing::TestWithParam<int> {};

TEST_P(BonusStage, TheScriptedPlayerWinsItTwiceAndTheEntriesAreCountedAcrossARestart) {
    int stage = GetParam();
    e2e::fs::path dir = e2e::fs::temp_directory_path() / ("e2e_bonus" + std::to_string(stage) + "_" + std::to_string(::getpid()));
    e2e::fs::remove_all(dir);
    e2e::fs::create_directories(dir);
    e2e::ChildRun r = bonusChild(dir, stage, 2).run(dir / "child.log");
    ASSERT_EQ(r.status, 0) << r.log;
    std::string s = std::to_string(stage);
    EXPECT_NE(r.log.find("run 1 bonus stage " + s + " won"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("run 2 bonus stage " + s + " won"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("2 runs, 2 won"), std::string::npos) << r.log;
    // Read after the child has ended, so it checks what was really saved: one entry for each of
    // the two runs.
    EXPECT_EQ(savedEntries(dir / "data"), 2);
    // Started again on the same save: the count goes on from the saved one.
    e2e::ChildRun again = bonusChild(dir, stage, 1).run(dir / "again.log");
    ASSERT_EQ(again.status, 0) << again.log;
    // Two saved entries plus this one make 3. A count that began afresh would print 1 here.
    EXPECT_NE(again.log.find("fact start count 3"), std::string::npos) << again.log;
    EXPECT_EQ(savedEntries(dir / "data"), 3);
    // A failed ASSERT returns before this line, so the folder and its logs then stay on disk.
    e2e::fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(WeaponAndBall, BonusStage, ::testing::Values(1, 2));

TEST(BonusStageLose, TheLoseStyleRunsIntoAPillarAndLoses) {
    e2e::fs::path dir = e2e::fs::temp_directory_path() / ("e2e_bonus_lose_" + std::to_string(::getpid()));
    e2e::fs::remove_all(dir);
    e2e::fs::create_directories(dir);
    e2e::GameChild child = bonusChild(dir, 1, 1);
    child.style = AutoPlayer::Style::Lose;
    e2e::ChildRun r = child.run(dir / "child.log");
    // A lost stage still ends the child with status 0, so the defeat has to be read from the log
    // lines below.
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("run 1 bonus stage 1 lost"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("1 runs, 0 won"), std::string::npos) << r.log;
    e2e::fs::remove_all(dir);
}

}  // namespace
