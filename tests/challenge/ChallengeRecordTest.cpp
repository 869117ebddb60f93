/*
 * Checks how the challenge managers keep their static state in step with the text values stored
 * through FileRecord. A test writes keys, lets loadRecord turn them into fields, acts through
 * calls such as passStage or through the running game, and then reads the fields or the saved
 * text. Because the state is static, the table-driven tests reset it before every row, and restart
 * checks reset it before loading so that the values can come from the record alone. Errors logged
 * on the way gather in the fixture's list, and messages are counted after a step.
 */
#include <map>

#include "challenge/ChallengeFixture.h"

namespace {

using M = mgrChallengeGame;

struct ChallengeRecord : ChallengeFixture {};

// One stored record and the state expected after loading it. Keys left out of the map are missing
// from the record, so their fields show the defaults: stage "1", shown 1, bullet 1, attack 5, hit
// points 20.
struct LoadCase {
    const char* name;
    std::map<std::string, std::string> record;
    std::string stage;
    int shown;
    int bullet, atk, hp;
    bool energyInfinite;
    // Tells whether loading logs at least one error, not how many. Lowering a shown stage of 50 to
    // N = 5 is silent, for example, while a shown stage of 0 is reported.
    bool logsError;
};

TEST_F(ChallengeRecord, LoadRecordFallsBackRepairsAndClamps) {
    // Energy time is stored as seconds in text. A time from the current day makes energy infinite,
    // while the last row, 86400 seconds earlier, loads without an error and leaves it off.
    std::string today = std::to_string(Tools::nowSecond());
    const LoadCase cases[] = {
        {"no record", {}, "1", 1, 1, 5, 20, false, false},
        {"saved values", {{"mgrChallengeGame", "3"}, {"mgrChallengeGameCurShowStageId", "4"},
                          {"mgrChallengeGameBulletId", "2"}, {"mgrChallengeGameBaseAtkNum", "9"},
                          {"mgrChallengeGameBaseHpNum", "33"}, {"mgrChallengeGameEnergyInfiniteTime", today}},
         "3", 4, 2, 9, 33, true, false},
        {"shown above N is lowered to N", {{"mgrChallengeGame", "5"}, {"mgrChallengeGameCurShowStageId", "50"}},
         "5", 5, 1, 5, 20, false, false},
        {"shown 0 starts again", {{"mgrChallengeGame", "2"}, {"mgrChallengeGameCurShowStageId", "0"}},
         "1", 1, 1, 5, 20, false, true},
        // A selected stage without a row keeps the frontier and selects the nearest stage it reaches.
        {"a stage without a row", {{"mgrChallengeGame", "77"}, {"mgrChallengeGameCurShowStageId", "3"}},
         "3", 3, 1, 5, 20, false, true},
        {"stage 999", {{"mgrChallengeGame", "999"}, {"mgrChallengeGameCurShowStageId", "4"}},
         "4", 4, 1, 5, 20, false, true},
        {"stage abc", {{"mgrChallengeGame", "abc"}, {"mgrChallengeGameCurShowStageId", "4"}},
         "1", 4, 1, 5, 20, false, true},
        {"stage -5", {{"mgrChallengeGame", "-5"}, {"mgrChallengeGameCurShowStageId", "4"}},
         "1", 4, 1, 5, 20, false, true},
        {"a bonus row is no stage to select", {{"mgrChallengeGame", "1001"}, {"mgrChallengeGameCurShowStageId", "2"}},
         "2", 2, 1, 5, 20, false, true},
        {"a stage past the frontier", {{"mgrChallengeGame", "5"}, {"mgrChallengeGameCurShowStageId", "2"}},
         "2", 2, 1, 5, 20, false, true},
        {"shown stage missing", {{"mgrChallengeGame", "3"}}, "1", 1, 1, 5, 20, false, true},
        {"numbers that do not read", {{"mgrChallengeGameBaseAtkNum", "five"}, {"mgrChallengeGameBaseHpNum", "2x"},
                                      {"mgrChallengeGameBulletId", "?"}},
         "1", 1, 1, 5, 20, false, true},
        {"amounts past the int range are clamped", {{"mgrChallengeGameBaseAtkNum", "99999999999"},
                                                   {"mgrChallengeGameBaseHpNum", "-4"}},
         "1", 1, 1, 2147483647, 0, false, true},
        {"a bullet without a row", {{"mgrChallengeGameBulletId", "40"}}, "1", 1, 1, 5, 20, false, true},
        {"an energy time that does not read counts as never", {{"mgrChallengeGameEnergyInfiniteTime", "noon"}},
         "1", 1, 1, 5, 20, false, true},
        {"yesterday's energy", {{"mgrChallengeGameEnergyInfiniteTime", std::to_string(Tools::nowSecond() - 86400)}},
         "1", 1, 1, 5, 20, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wipe removes the keys of the previous row, which would otherwise fill the gaps of
        // this one. Errors are cleared after both resets, so the list holds just what this row
        // causes.
        FileRecord::deletAllData(true);
        M::resetForTests();
        errors.clear();
        for (const auto& [k, v] : c.record) FileRecord::setData(k, v);
        M::loadRecord();
        EXPECT_EQ(M::curStageId, c.stage);
        EXPECT_EQ(M::curShowStageId, c.shown);
        EXPECT_EQ(M::bulletId, c.bullet);
        EXPECT_EQ(M::baseAtkNum, c.atk);
        EXPECT_EQ(M::baseHpNum, c.hp);
        EXPECT_EQ(M::bEnergyInfinite, c.energyInfinite);
        EXPECT_EQ(!errors.empty(), c.logsError) << ::testing::PrintToString(errors);
        // Searching backwards from position 0 can match at the very start and nowhere else, so a
        // result of 0 means the error begins with this prefix.
        for (const auto& e : errors) EXPECT_EQ(e.rfind("mgrChallengeGame.loadRecord error", 0), 0u) << e;
    }
}

TEST_F(ChallengeRecord, TheStructuredPartSkipsDamagedEntriesAndReadsNumbersAsText) {
    // The current time is spliced into the JSON because the revive count survives loading only on
    // the day it was stored. The reward entries mix good and bad: "2" as text reads as 2, "x"
    // reads as 0, 7 is lowered to 2, and the key x is skipped.
    FileRecord::setData("mgrChallengeGameSaveInfo",
                        R"({"challengeStageRewardDict":{"1":"2","2":"x","3":7,"x":1,"4":1},)"
                        R"("lastBlessRefreshTime":")" + std::to_string(Tools::nowSecond()) +
                            R"(","blessReviveCount":"1"})");
    M::loadRecord();
    EXPECT_EQ(M::getStageRewardState(1), 2);
    EXPECT_EQ(M::getStageRewardState(2), 0);
    EXPECT_EQ(M::getStageRewardState(3), 2);  // clamped
    EXPECT_EQ(M::getStageRewardState(4), 1);
    EXPECT_EQ(M::getBlessReviveCount(), 1);  // today: kept
    // Stage 4 is the one in state 1, waiting to be collected. Stages 1 and 3 are already at 2 and
    // would not make this true.
    EXPECT_TRUE(M::canReceiveStageReward());
    EXPECT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);

    errors.clear();
    // There is no reset before this load, so the 0 for stage 1, which was 2 a moment ago, shows
    // that an unreadable text replaces the old rewards instead of leaving them in memory. The
    // whole text costs one error, not one per entry.
    FileRecord::setData("mgrChallengeGameSaveInfo", "{broken");
    M::loadRecord();
    EXPECT_EQ(M::getStageRewardState(1), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("mgrChallengeGame.loadRecord error", 0), 0u);
}

TEST_F(ChallengeRecord, FlagsAreWrittenOnlyWhenSetAndSurviveARestart) {
    M::loadRecord();
    M::saveRecord();
    EXPECT_FALSE(FileRecord::getData("mgrChallengeGameGuideFirstStage"));
    EXPECT_FALSE(FileRecord::getData("mgrChallengeGameAlertedAddDesk"));
    EXPECT_FALSE(FileRecord::getData("mgrChallengeGameEnergyInfiniteTime"));
    M::bGuideFirstStage = true;
    // The time is set but the infinite-energy flag is not; after the restart the flag comes back
    // true because loading derives it from this time.
    M::lastEnergyInfiniteTime = Tools::nowSecond();
    // Both stage numbers have to move together. A selected "4" with a shown stage of 1 would lie
    // past the frontier, and loading would repair it to a lower stage.
    M::curStageId = "4";
    M::curShowStageId = 4;
    M::currSaveInfo.challengeStageRewardDict["2"] = 1;
    M::saveRecord();
    EXPECT_EQ(saved("mgrChallengeGameGuideFirstStage"), "True");
    EXPECT_EQ(saved("mgrChallengeGameSaveInfo").rfind(R"({"challengeStageRewardDict":{"2":1},)", 0), 0u);
    // The static fields are reset after the record restarts and before it loads, so a value that
    // was never saved would show up here as its default.
    restartRecord();
    M::resetForTests();
    M::loadRecord();
    EXPECT_TRUE(M::bGuideFirstStage);
    EXPECT_TRUE(M::bEnergyInfinite);
    EXPECT_EQ(M::curStageId, "4");
    EXPECT_EQ(M::getStageRewardState(2), 1);
}

// Stage and shown are the selected stage and the frontier before the win, the next pair is what
// they become, and loops lists the loop stages put into the tables.
struct PassCase {
    const char* name;
    std::vector<int> loops;
    std::string stage;
    int shown;
    std::string nextStage;
    int nextShown;
};

TEST_F(ChallengeRecord, PassStageUnlocksTheFrontierAndAlternatesWithTheLowestLoopStage) {
    const PassCase cases[] = {
        {"frontier", {3, 4}, "2", 2, "3", 3},
        {"older stage", {3, 4}, "2", 4, "4", 4},
        {"last stage goes to the lowest loop stage", {4, 3}, "5", 5, "3", 5},
        {"a loop stage goes back to N", {3, 4}, "3", 5, "5", 5},
        {"no loop stage", {}, "5", 5, "1", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tables come first because passStage reads the loop stages from them. A win at the
        // frontier moves both numbers up (2, 2 to 3, 3), a win below it jumps to the frontier (2
        // of 4 to 4), and a win on the last stage picks the lowest loop stage, or "1" when there
        // is none.
        loadTables(challenge_fixture::tables(c.loops));
        M::resetForTests();
        M::curStageId = c.stage;
        M::curShowStageId = c.shown;
        // Both levels are moved off their starting values so that the reset to 0 and 1 after a win
        // can be seen.
        M::roleLevel = 2;
        M::roleAtkLevel = 3;
        M::passStage();
        EXPECT_EQ(M::curStageId, c.nextStage);
        EXPECT_EQ(M::curShowStageId, c.nextShown);
        EXPECT_EQ(saved("mgrChallengeGame"), c.nextStage);
        EXPECT_EQ(M::getStageRewardState(std::stoi(c.stage)), 1);
        EXPECT_EQ(M::roleLevel, 0);
        EXPECT_EQ(M::roleAtkLevel, 1);
    }
    // N, loop, N, loop...
    loadTables(challenge_fixture::tables({3, 4}));
    // One reset covers all four wins: every win starts from the stage the last one selected, and
    // that is what makes the alternation visible.
    M::resetForTests();
    M::curStageId = "5";
    M::curShowStageId = 5;
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        M::passStage();
        seen.push_back(M::curStageId);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "5", "3", "5"}));
}

// A reward goes from 0 (none) through 1 (can be collected) to 2 (collected). Collecting acts on
// state 1 alone, but the message goes out even when nothing changes: one win and three collect
// calls make four.
TEST_F(ChallengeRecord, RewardStatesMoveOnlyForwardAndAlwaysAnnounce) {
    listen({MSG::MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE});
    M::curStageId = "1";
    M::passStage();
    step();
    EXPECT_EQ(M::getStageRewardState(1), 1);
    EXPECT_EQ(count(MSG::MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE), 1);
    EXPECT_TRUE(M::canReceiveStageReward());
    M::receiveStageReward(1);
    M::receiveStageReward(1);  // already received: stays 2, still announced
    M::receiveStageReward(3);  // none: stays 0
    step();
    EXPECT_EQ(M::getStageRewardState(1), 2);
    EXPECT_EQ(M::getStageRewardState(3), 0);
    EXPECT_EQ(count(MSG::MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE), 4);
    EXPECT_FALSE(M::canReceiveStageReward());
    M::curStageId = "1";
    // With the frontier at 3, stage 1 is an older stage won again, and the win must not put its
    // reward back to 1.
    M::curShowStageId = 3;
    M::passStage();  // a received stage won again stays received
    EXPECT_EQ(M::getStageRewardState(1), 2);
}

TEST_F(ChallengeRecord, ANewDayIsNoticedWithinASecond) {
    setAmount("40", 6);
    start<M>();
    // The first start (time 0) resets once, a second later, and saves.
    EXPECT_EQ(amount("40"), 0);
    EXPECT_FALSE(FileRecord::getData("mgrChallengeGameSaveInfo"));
    step(65);
    EXPECT_EQ(M::currSaveInfo.lastBlessRefreshTime, Tools::nowSecond());
    EXPECT_NE(saved("mgrChallengeGameSaveInfo"), "<none>");

    setAmount("40", 7);
    M::addBlessReviveCount(1);
    // Moving wallSeconds changes the date, but the manager notices it while running, so 65 frames,
    // a little over a second, follow. One hour and then fourteen cross midnight in the second jump
    // only if the fixture's clock starts between 09:00 and 23:00.
    wallSeconds += 3600;  // same day
    step(65);
    EXPECT_EQ(amount("40"), 7);
    EXPECT_EQ(M::getBlessReviveCount(), 1);

    wallSeconds += 14 * 3600;  // past midnight
    step(65);
    EXPECT_EQ(amount("40"), 0);
    EXPECT_EQ(M::getBlessReviveCount(), 0);
    EXPECT_EQ(M::currSaveInfo.lastBlessRefreshTime, Tools::nowSecond());
}

TEST_F(ChallengeRecord, TheBonusStageCountChoosesTheNextStageAndIsSaved) {
    using E = mgrChallengeEasterEggGame;
    start<E>();
    std::vector<int> first;
    // The stage is asked for before the count goes up, so the list holds the answers for counts 0,
    // 1 and 2.
    for (int i = 0; i < 3; ++i) {
        first.push_back(E::getEasterEggStageId());
        E::addEnterEasterEggCount(1);
    }
    EXPECT_EQ(first, (std::vector<int>{2, 1, 1002}));
    EXPECT_EQ(saved(E::RECORD_KEY), R"({"enterEasteEggCount":3})");
    E::resetForTests();
    E::loadRecord();
    EXPECT_EQ(E::currSaveInfo.enterEasteEggCount, 3);
    E::cleanEnterEasterEggCount();
    EXPECT_EQ(E::getEasterEggStageId(), 2);
}

TEST_F(ChallengeRecord, TheArenaManagerFollowsItsPauseEventsAndCapsWeaponLevels) {
    using V = mgrChallengeVedIdovGame;
    start<V>();
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    EXPECT_TRUE(V::bPause);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    EXPECT_FALSE(V::bPause);
    // Five raises meet a cap of 3. The pause checks above need no step because DispatchEventImm
    // runs the handlers before it returns.
    for (int i = 0; i < 5; ++i) V::addBulletLevel(2, true);
    EXPECT_EQ(V::getBulletLevel(2), 3);
    EXPECT_TRUE(V::tryAlertVedIdovStartSelectSkillDialog(nullptr));
    EXPECT_EQ(V::curStageId, "2001");
}

}  // namespace

#include "meta/challenge/ChallengeMode.h"
#include "ui/common/ModeLauncher.h"

namespace {

TEST_F(ChallengeRecord, TheMainMenuShowingAgainClearsBothChallengeFlags) {
    // ModeLauncher keeps its registrations statically, so it is emptied before and after. The
    // flags are cleared through what registerChallengeMode adds, so registering has to come before
    // mainMenuShown.
    ModeLauncher::reset();
    registerChallengeMode();
    mgrChallengeGame::bChallenge = mgrChallengeGame::bChallengeVedIdov = true;
    ModeLauncher::mainMenuShown();
    EXPECT_FALSE(mgrChallengeGame::bChallenge || mgrChallengeGame::bChallengeVedIdov);
    // The challenge button has an entry (the run screen until the lobby lands; the e2e plays it).
    EXPECT_TRUE(ModeLauncher::has(ModeLauncher::CHALLENGE));
    ModeLauncher::reset();
}

}  // namespace
