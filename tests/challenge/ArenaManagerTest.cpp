// The arena manager on small tables: its record, score and best score, skills, picks, boss steps and
// role levels.
#include <set>

#include "challenge/ArenaFixture.h"
#include "framework/core/MSG.h"
#include "framework/data/FileRecord.h"
#include "framework/data/rixa_db.h"
#include "modes/challenge/mgrChallengeGame.h"

namespace {

using M = mgrChallengeVedIdovGame;
using ArenaManager = ArenaFixture;

TEST_F(ArenaManager, AFreshRecordAndADamagedOneFallBackToTheDefaults) {
    M::loadRecord();
    EXPECT_EQ(M::currSaveInfo.gotMaxScore, 0);
    EXPECT_EQ(M::baseHpNum, 20);
    EXPECT_EQ(M::bulletId, 1);
    EXPECT_EQ(M::curStageId, "2001");
    EXPECT_EQ(M::curShowStageId, 1);
    EXPECT_TRUE(errors.empty());

    // One value is malformed JSON and the other is not a number. Each adds one error and falls
    // back by itself, so a damaged entry does not stop the load.
    FileRecord::setData(M::KEY_SAVE_INFO, "{not json");
    FileRecord::setData(M::KEY_BASE_HP, "many");
    M::loadRecord();
    EXPECT_EQ(M::currSaveInfo.gotMaxScore, 0);
    EXPECT_EQ(M::baseHpNum, 20);
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 returning 0 is a starts-with test, so the text after the prefix may
    // vary.
    EXPECT_EQ(errors[0].rfind("mgrChallengeVedIdovGame.loadRecord error", 0), 0u) << errors[0];
}

TEST_F(ArenaManager, ANewBestIsSavedAndPostedOnlyWithTheSwitch) {
    auto* sdk = dynamic_cast<FakeSdkBackend*>(&KVSdkMiddleware::sdkBridge());
    ASSERT_NE(sdk, nullptr);
    for (bool rank : {true, false}) {
        SCOPED_TRACE(rank ? "leaderboard on" : "leaderboard off");
        db::rixa_db::isSupportHeadlineImRank = rank;
        FileRecord::setData(M::KEY_SAVE_INFO, "");
        // The best is held at 12 and the score at 0: adding 12 only equals the best, and one more
        // point makes 13, the first score that beats it.
        M::currSaveInfo.gotMaxScore = 12;
        M::gotScore = 0;
        // The fake backend keeps its posts across both passes of the loop, so the check below
        // compares with the count taken here.
        size_t posts = sdk->sentNamed("/c/setHeadlineIMRankData").size();
        M::changeScore(12);
        EXPECT_EQ(saved(M::KEY_SAVE_INFO), "");  // equal to the best: nothing
        M::changeScore(1);
        EXPECT_EQ(saved(M::KEY_SAVE_INFO), "{\"gotMaxScore\":13}");
        // A new best writes the whole record, so the stage, bullet and base values must be present
        // as well as the score.
        for (const char* k :
             {M::KEY_STAGE, M::KEY_SHOW_STAGE, M::KEY_BULLET_ID, M::KEY_BASE_ATK, M::KEY_BASE_HP})
            EXPECT_NE(saved(k), "<none>") << k;
        auto sent = sdk->sentNamed("/c/setHeadlineIMRankData");
        ASSERT_EQ(sent.size(), posts + (rank ? 1 : 0));
        if (rank) {
            EXPECT_EQ(sent.back()["data"]["value"], "13");
        }
    }
    // The switch is static and would otherwise carry over into later tests.
    db::rixa_db::isSupportHeadlineImRank = false;
    // The best survives a restart; the next run starts from the reset state.
    restartRecord();
    // The copy in memory is emptied first, so the 13 read below has to come from the stored
    // record.
    M::currSaveInfo = {};
    M::loadRecord();
    EXPECT_EQ(M::currSaveInfo.gotMaxScore, 13);
    // The reset for a new run clears the score but must leave the best score alone.
    M::clearAttrValue();
    EXPECT_EQ(M::gotScore, 0);
    EXPECT_EQ(M::currSaveInfo.gotMaxScore, 13);
}

TEST_F(ArenaManager, EachSkillTypeDoesItsOwnThing) {
    listen({MSG::MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE, BASE_MSG::MSG_BULLET_RANGE_LEVEL_CHANGE_CHALLENGE,
            MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE});
    M::clearAttrValue();
    M::addPropSkill(2);  // type 1, weapon 3
    EXPECT_EQ(M::getBulletLevel(3), 1);
    M::addPropSkill(3);  // type 2: item "12" + 2
    EXPECT_EQ(amount("12"), 3);
    M::addPropSkill(4);  // type 3: extra power + 2
    EXPECT_EQ(M::extraBullet1Power, 2);
    M::addPropSkill(5);  // type 4
    M::addPropSkill(6);  // type 5
    M::addPropSkill(7);  // type 6: five role points
    EXPECT_EQ(M::roleLevelPoint, 5);
    M::addPropSkill(8);   // type 7: nothing
    M::addPropSkill(99);  // no row: nothing
    // The manager's events are queued, so they are counted only after a step.
    step();
    ASSERT_EQ(count(MSG::MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE), 1);
    ASSERT_EQ(count(BASE_MSG::MSG_BULLET_RANGE_LEVEL_CHANGE_CHALLENGE), 1);
    EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 1);
    EXPECT_EQ(M::getBulletLevel(1), 0);
    // A weapon at its top level keeps it and still tells.
    for (int i = 0; i < 5; ++i) M::addBulletLevel(3);
    // The weapon stood at 1 after skill 2, so the five calls take it to 2 and 3 and then leave it
    // at 3.
    EXPECT_EQ(M::getBulletLevel(3), 3);
    step();
    // One event from skill 2 and five from the loop make 6; the three calls made at the top level
    // send theirs too.
    EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 6);
}

TEST_F(ArenaManager, PicksDrawByTheirWeightsAndThinTablesGiveFewerButNeverMinusOne) {
    std::set<int> seenSecond;
    // The draws are random, so many rounds are needed for each of the types 2 to 6 to turn up in
    // the second place at least once.
    for (int i = 0; i < 200; ++i) {
        auto two = M::getStartSelectSkillPropIdList();
        ASSERT_EQ(two.size(), 2u);
        EXPECT_TRUE(two[0] == 1 || two[0] == 2);
        const auto* row = db::get_challenge_mao_shan_prop_skill_db(two[1]);
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->type, 2);
        EXPECT_LE(row->type, 6);
        seenSecond.insert(row->type);
        auto three = M::getThreeToOnePropIdList();
        ASSERT_EQ(three.size(), 3u);
        // A set drops duplicates, so a size of 3 proves that the three offers differ.
        EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);
        EXPECT_EQ(std::count(three.begin(), three.end(), 8), 0);  // weight 0
    }
    EXPECT_EQ(seenSecond.size(), 5u);

    // Only two skills, of types 1 and 4: the start pick has one or two, the after-boss pick two.
    Json t = arena_fixture::tables();
    t["challenge_mao_shan_prop_skill_db"] = {
        {"1", {{"id", "1"}, {"type", 1}, {"weight", 5}, {"threeToOneWeight", 5}, {"addCount", 1}}},
        {"5", {{"id", "5"}, {"type", 4}, {"weight", 5}, {"threeToOneWeight", 5}, {"addCount", 1}}}};
    loadTables(t);
    for (int i = 0; i < 40; ++i) {
        auto two = M::getStartSelectSkillPropIdList();
        // This has to be an ASSERT, since the next line reads the first element.
        ASSERT_GE(two.size(), 1u);
        EXPECT_EQ(two[0], 1);
        for (int id : two) EXPECT_GT(id, 0);
        // Three are asked for but just two skills have weight, so the list comes back shorter
        // instead of repeating one or filling the gap.
        EXPECT_EQ(M::getThreeToOnePropIdList().size(), 2u);
    }
}

TEST_F(ArenaManager, BossScoresStepTenThirtySixtyAHundred) {
    M::clearAttrValue();
    EXPECT_EQ(M::curBossScore, 0);
    // The gaps grow by ten each time: 10, then 20, 30, 40 and 50 more.
    int expected[] = {10, 30, 60, 100, 150};
    M::changeBossScore();  // the first boss spawns with bossCount 0
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(M::curBossScore, expected[i]);
        if (i > 0) {
            EXPECT_EQ(M::lastBossScore, expected[i - 1]);
        }
        // The step size follows bossCount, so the count must go up before the next call.
        // lastBossScore then holds the score that was current until that call.
        M::bossCount += 1;
        M::changeBossScore();
    }
}

TEST_F(ArenaManager, TheLevelChangeComparesTheLevelKept) {
    M::clearAttrValue();
    // Row ids above the row count: the kept level is min(id, rows), and one event per change.
    Json t = arena_fixture::tables();
    // With two rows, the row with id 7 gives a kept level of min(7, 2) = 2.
    t["challenge_mao_shan_role_level_up_atk_level_db"] = {{"1", {{"id", "1"}, {"point", 0}}},
                                                          {"7", {{"id", "7"}, {"point", 3}}}};
    loadTables(t);
    for (int i = 0; i < 6; ++i) M::addRoleLevelPoint(1);
    EXPECT_EQ(M::roleLevel, 2);
    step();
    // The first point reaches level 1 and the third reaches row 7, kept as 2. Points four to six
    // still find row 7; comparing its raw id with the kept 2 would send an event for each of them.
    EXPECT_EQ(count(MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE), 2);  // 0 -> 1, 1 -> 2
}

TEST_F(ArenaManager, ThePausePairFollowsTheManagerEvents) {
    // The pause flag is changed by the manager's own handlers, so the manager must be started
    // before the events are sent.
    ChallengeFixture::start<mgrChallengeVedIdovGame>()->start();
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    EXPECT_TRUE(M::bPause);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    EXPECT_FALSE(M::bPause);
}

}  // namespace

namespace {

// The operations the challenge manager offers work on the arena's own state: the stage walk over the
// challenge stages, the attack level's cap, the bases saved, the reward list and the stage's pieces,
// and the per-run reset clears what they gathered.
TEST_F(ArenaManager, TheChallengeOperationsWorkOnTheArenasOwnState) {
    Json t = arena_fixture::tables();
    Json c = challenge_fixture::tables({4});
    // Only these three tables come from the challenge fixture; the rest stay the arena's.
    for (const char* k : {"challenge_stage_db", "challenge_role_atk_level_db", "item_db"}) t[k] = c[k];
    loadTables(t);
    listen({MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE, MSG::MSG_ROLE_BASE_ATK_CHANGE_CHALLENGE,
            MSG::MSG_ROLE_BASE_HP_CHANGE_CHALLENGE});
    // Kept to show later that walking the arena's stages leaves the challenge manager's separate
    // stage untouched.
    std::string challengeStage = mgrChallengeGame::curStageId;

    struct Walk {
        const char* stage;
        int shown;
        const char* next;
        int shownAfter;
    };
    // Three regular stages of five rows (two are the bonus road's): past them the loop stage 4.
    for (Walk w : {Walk{"2", 2, "3", 3}, Walk{"5", 5, "4", 5}, Walk{"1", 3, "3", 3}}) {
        M::setStageId(w.stage);
        M::curShowStageId = w.shown;
        // A value other than zero, so that the reset made by passing a stage can be seen.
        M::roleLevelPoint = 7;
        M::passStage();
        EXPECT_EQ(M::curStageId, w.next) << w.stage;
        EXPECT_EQ(M::curShowStageId, w.shownAfter) << w.stage;
        EXPECT_EQ(M::roleLevelPoint, 0);
        EXPECT_EQ(FileRecord::getData(M::KEY_STAGE), w.next);
    }
    EXPECT_EQ(mgrChallengeGame::curStageId, challengeStage) << "the challenge's own stage stays";
    M::setStageId("2001");
    // Stage 2001 has no row in the challenge table, so the 3 left by the last walk remains.
    EXPECT_EQ(M::curStageId, "3") << "only a challenge stage with a row is taken";

    M::addRoleAtkLevel(3);
    EXPECT_EQ(M::roleAtkLevel, 4);
    M::addRoleAtkLevel(9);
    EXPECT_EQ(M::roleAtkLevel, 5) << "capped at the attack table's rows";
    // The level has a floor as well: 5 - 20 stops at 1.
    M::addRoleAtkLevel(-20);
    EXPECT_EQ(M::roleAtkLevel, 1);
    M::addBaseAtkNum(2);
    M::addBaseHpNum(5);
    EXPECT_EQ(FileRecord::getData(M::KEY_BASE_ATK), std::to_string(M::baseAtkNum));
    // The default base of 20 plus 5, written to the record by the call itself.
    EXPECT_EQ(FileRecord::getData(M::KEY_BASE_HP), "25");
    step();
    // Three calls send three events, including the two that were clamped.
    EXPECT_EQ(count(MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE), 3);
    EXPECT_EQ(count(MSG::MSG_ROLE_BASE_ATK_CHANGE_CHALLENGE), 1);
    EXPECT_EQ(count(MSG::MSG_ROLE_BASE_HP_CHANGE_CHALLENGE), 1);

    M::addStageEquipList(7);
    M::addStageEquipList(7);
    M::addStageEquipList(8);
    // The second 7 is dropped and the order of arrival is kept.
    EXPECT_EQ(M::getStageEquipList(), (std::vector<int>{7, 8}));
    EXPECT_EQ(M::randomDropEquipId(1), 0) << "the arena's stage has no drop table";

    // These are filled by hand so that the reset below has something to clear.
    M::rewardDict[3] = true;
    M::stageRewardList = {3};
    M::freeReviveCount = 2;
    M::freeExchangeRewardCount = 1;
    M::clearAttrValue();
    EXPECT_TRUE(M::rewardDict.empty());
    EXPECT_TRUE(M::stageRewardList.empty());
    EXPECT_EQ(M::freeReviveCount, 0);
    EXPECT_EQ(M::freeExchangeRewardCount, 0);
    EXPECT_EQ(M::roleAtkLevel, 1);
}

}  // namespace
