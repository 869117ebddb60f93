// The bonus stages' manager: which stage an entry leads to, level points, the shot-sound throttles and
// the run state its clean-up leaves.
#include "BonusFixture.h"

namespace {

using Mgr = mgrChallengeEasterEggGame;

class BonusManagerTest : public BonusFixture {};

// With the switch at 0, counts 0, 1 and 2 give stages 2, 1 and 1002. With it at 1 the same three
// repeat by count modulo 3: 3 gives 2 again, 4 gives 1 and 5 gives 1002.
TEST_F(BonusManagerTest, TheFirstThreeEntriesAreFixedAndTheRemoteSwitchCycles) {
    struct Case {
        int count, daren, stage;
    };
    for (Case c : {Case{0, 0, 2}, Case{1, 0, 1}, Case{2, 0, 1002}, Case{3, 1, 2}, Case{4, 1, 1},
                   Case{5, 1, 1002}, Case{0, 1, 2}}) {
        Mgr::currSaveInfo.enterEasteEggCount = c.count;
        db::rixa_db::b_daren_easter_egg = c.daren;
        EXPECT_EQ(Mgr::getEasterEggStageId(), c.stage) << c.count << " " << c.daren;
    }
    // The switch is static and outlives the test, so it goes back to 0; left at 1, the weighted
    // draw in later tests would be bypassed.
    db::rixa_db::b_daren_easter_egg = 0;
}

TEST_F(BonusManagerTest, TheDrawTakesTheRowAtItsPlaceAndNeverOneOfWeightZero) {
    // Keys that are not "1".."n": the i-th row in table order is drawn, never a key i + 1.
    Json t = bonus_fixture::tables();
    // The one row with a positive weight sits in the middle, so a draw that slipped by one place,
    // or that ignored the weights, would give 1 or 2 instead of 1002.
    t["challenge_easter_egg_stage_db"] = {{"7", {{"id", "7"}, {"stageId", "1"}, {"weight", 0}}},
                                          {"3", {{"id", "3"}, {"stageId", "1002"}, {"weight", 5}}},
                                          {"9", {{"id", "9"}, {"stageId", "2"}, {"weight", 0}}}};
    loadTables(t);
    Mgr::currSaveInfo.enterEasteEggCount = 3;
    for (int k = 0; k < 50; ++k) EXPECT_EQ(Mgr::getEasterEggStageId(), 1002);
}

TEST_F(BonusManagerTest, NoPositiveWeightGivesTheWeaponStageAndSaysSo) {
    Json t = bonus_fixture::tables();
    // The zero-weight row names stage 2, so the expected 1 can come from the fallback alone and
    // not from this row.
    t["challenge_easter_egg_stage_db"] = {{"1", {{"id", "1"}, {"stageId", "2"}, {"weight", 0}}}};
    loadTables(t);
    Mgr::currSaveInfo.enterEasteEggCount = 4;
    EXPECT_EQ(Mgr::getEasterEggStageId(), 1);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("no bonus stage row"), std::string::npos);
}

TEST_F(BonusManagerTest, PointsAcrossTwoThresholdsGiveOneLevelEvent) {
    // Five points stay below the first threshold of 10, so neither the level nor the event count
    // may move yet.
    Mgr::addRoleLevelPoint(5);
    step();
    EXPECT_EQ(Mgr::roleLevel, 0);
    EXPECT_EQ(count(BASE_MSG::MSG_EASTER_EGG_ROLE_LEVEL_CHANGED_CHALLENGE), 0);
    Mgr::addRoleLevelPoint(25);  // 30: past 10 and 25
    step();
    EXPECT_EQ(Mgr::roleLevel, 2);
    EXPECT_EQ(count(BASE_MSG::MSG_EASTER_EGG_ROLE_LEVEL_CHANGED_CHALLENGE), 1);
}

TEST_F(BonusManagerTest, ShotSoundsAreThrottledEachOnItsOwn) {
    Mgr::playShootBullet1To4Sound();
    // At 0.04 s the first sound is still held back while the other one, with its own timer, plays.
    // One more frame makes 0.06 s and the first plays again, so the hold ends somewhere between
    // the two.
    stepDt(2, 0.02);  // 0.04 s
    Mgr::playShootBullet1To4Sound();
    Mgr::playShootBullet5Sound();
    EXPECT_EQ(sounds, (std::vector<std::string>{"10063", "10064"}));
    stepDt(1, 0.02);
    Mgr::playShootBullet1To4Sound();
    EXPECT_EQ(soundCount("10063"), 2);
}

TEST_F(BonusManagerTest, ClearingTheRunKeepsTheCountAndWaitsForTheNextTemplate) {
    Mgr::addEnterEasterEggCount(3);
    Mgr::addRoleLevelPoint(30);
    // Level, points and bullet belong to one run and fall back to 0, 0 and 1. The entry count is
    // the one field in the saved text, which is how it outlasts the clean-up.
    Mgr::bulletId = 3;
    Mgr::bStart = true;
    Mgr::clearAttrValue();
    EXPECT_EQ(Mgr::roleLevel, 0);
    EXPECT_EQ(Mgr::roleLevelPoint, 0);
    EXPECT_EQ(Mgr::bulletId, 1);
    EXPECT_FALSE(Mgr::bStart) << "a later stage starts only after its own template";
    EXPECT_EQ(saved(Mgr::RECORD_KEY), "{\"enterEasteEggCount\":3}");
    restartRecord();
    Mgr::loadRecord();
    EXPECT_EQ(Mgr::currSaveInfo.enterEasteEggCount, 3);
}

TEST_F(BonusManagerTest, AStageStartsOneAndAHalfSecondsAfterItsTemplateStands) {
    templates["stage1.prefab"] = stageJson({0, -50, -100});
    Mgr::bStart = true;  // left over from an earlier stage
    ASSERT_TRUE(BonusStageScene::enter(1));
    EXPECT_FALSE(Mgr::bStart) << "the template request clears it";
    step(2);
    ASSERT_NE(BonusStageScene::stage(), nullptr);
    ASSERT_NE(BonusStageScene::hero(), nullptr);
    // 1.4 s and then 1.6 s bracket the delay of 1.5 s; the two frames stepped before are short
    // enough not to reach it.
    stepDt(70, 0.02);  // 1.4 s
    EXPECT_FALSE(Mgr::bStart);
    stepDt(10, 0.02);
    EXPECT_TRUE(Mgr::bStart);
    EXPECT_EQ(Mgr::curStageId, "1");
    EXPECT_FALSE(BonusStageScene::enter(5)) << "no row";
}

TEST_F(BonusManagerTest, TheSweepShowsGatesAndPillarsNearTheHero) {
    Json props = Json::array(
        {Json{{"name", "near"},
              {"position", {0, 0, -10}},
              {"components", Json::array({Json{{"type", "GameRoleLevelChallengeEasterEgg"}}})}},
         Json{{"name", "far"},
              {"position", {0, 0, -60}},
              {"components", Json::array({Json{{"type", "GamePropBulletRateChallengeEasterEgg"}}})}}});
    templates["stage1.prefab"] = stageJson({0, -50, -100}, props);
    ASSERT_TRUE(BonusStageScene::enter(1));
    // Three frames are far less than the start delay, so the rail has not moved and the props are
    // still about 10 and 60 units ahead.
    step(3);
    BonusStageScene::sweep();
    EXPECT_TRUE(BonusStageScene::stage()->findDescendant("near")->activeSelf());
    EXPECT_FALSE(BonusStageScene::stage()->findDescendant("far")->activeSelf());
}

}  // namespace

namespace {

TEST_F(BonusManagerTest, PassingAStageGoesOnByTheTableThenCyclesItsLoopRows) {
    Json t = bonus_fixture::tables();
    t["challenge_easter_egg_stage_db"]["2"]["bLoopStage"] = true;
    t["challenge_easter_egg_stage_db"]["3"]["bLoopStage"] = true;
    loadTables(t);
    struct Case {
        int shown;
        const char* next;
    };
    // Four rows, loops "2" and "3": past the table the loop rows in turn.
    for (Case c : {Case{1, "2"}, Case{3, "4"}, Case{4, "2"}, Case{5, "3"}, Case{6, "2"}}) {
        Mgr::curShowStageId = c.shown;
        // Level and points are set anew for each case, since passing a stage has to clear them
        // every time.
        Mgr::roleLevel = 3;
        Mgr::roleLevelPoint = 40;
        Mgr::passStage();
        // The shown number keeps rising while the row id wraps: from 4 it becomes 5, one past the
        // table, which takes loop row "2"; 6 takes "3" and 7 takes "2" again.
        EXPECT_EQ(Mgr::curShowStageId, c.shown + 1);
        EXPECT_EQ(Mgr::curStageId, c.next) << "from " << c.shown;
        EXPECT_EQ(Mgr::roleLevel, 0);
        EXPECT_EQ(Mgr::roleLevelPoint, 0);
    }
    // Without loop rows the stage after the table is the first.
    loadTables(bonus_fixture::tables());
    Mgr::curShowStageId = 4;
    Mgr::passStage();
    EXPECT_EQ(Mgr::curStageId, "1");
}

}  // namespace
