/*
 * Checks the bookkeeping of a challenge run on the fixture's configuration tables: derived attack
 * and hit points, level and weapon counters, reward draws, equipment drops, the reset, the egg
 * offer and pause. The tests write the shared static state of mgrChallengeGame directly or through
 * its methods and read it back. Where messages matter, listen() comes before the action and step()
 * runs before the events are counted. Random draws are repeated often enough for their set or
 * frequency to be checked.
 */
#include <algorithm>
#include <set>

#include "challenge/ChallengeFixture.h"

namespace {

using M = mgrChallengeGame;

struct ChallengeRun : ChallengeFixture {
    // Equips a new piece of equipId at level into its slot.
    int wear(int equipId, int level) {
        // addEquip returns the new piece's own number, and the level dictionary is keyed by that
        // number as text, not by equipId. Both lookups are dereferenced at once, so equipId must
        // have a table row.
        int id = mgrEquip::addEquip(equipId, level);
        mgrEquip::equipToRole(db::get_challenge_equip_db(equipId)->equipType,
                              *mgrEquip::getEquipLevelDict().find(std::to_string(id)));
        return id;
    }
};

TEST_F(ChallengeRun, AttackAndHitPointsFromEquipmentAndBlessings) {
    struct Case {
        const char* name;
        // The amount given to item 40, from which the blessings are counted.
        int videos;
        bool weaponAndHat;
        bool cloth;
        int atk, hp;
    } cases[] = {
        {"bare", 0, false, false, 5, 20},
        {"weapon at level 3 and hat: floor(1.3 x (5 + 7))", 0, true, false, 15, 20},
        // 5 + 2 = 7, 50% of 7 floored = 10, then + 1 + 1 + 1; HP 20 + 10 = 30, 10% = 33.
        {"ten videos: a percentage compounds on a flat one", 10, false, false, 13, 33},
        {"fifteen videos apply only ten blessings", 15, false, false, 13, 33},
        {"two videos", 2, false, false, 7, 30},
        // (20 + 10 + 5 x 1) x 1.5 = 52.5
        {"cloth at level 2", 0, false, true, 5, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces worn for the previous case would count in this one too.
        mgrEquip::resetForTests();
        setAmount("40", c.videos);
        if (c.weaponAndHat) {
            // (5 + 7) x 1.3 = 15.6, expected as 15.
            wear(1001, 3);
            wear(1005, 1);
        }
        if (c.cloth) wear(1009, 2);
        EXPECT_EQ(M::getBaseAtkNum(), c.atk);
        EXPECT_EQ(M::getBaseHpNum(), c.hp);
    }
}

TEST_F(ChallengeRun, TheAttackLevelStaysOnARowOfItsTable) {
    listen({MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE});
    M::addRoleAtkLevel(2);
    // The level starts at 1, so 1 + 2 = 3. Then 3 + 10 is held at 5 and 5 - 20 at 1.
    EXPECT_EQ(M::roleAtkLevel, 3);
    M::addRoleAtkLevel(10);
    EXPECT_EQ(M::roleAtkLevel, 5);  // five rows
    M::addRoleAtkLevel(-20);       // red gates
    EXPECT_EQ(M::roleAtkLevel, 1);
    step();
    // One message per call, also for the two calls whose result was held at a bound.
    EXPECT_EQ(count(MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE), 3);
}

TEST_F(ChallengeRun, APointGainAcrossLevelsIsOneChangeAndOnePick) {
    listen({MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE, MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE});
    int opened = 0, called = 0;
    // Stands in for the reward dialog and runs the callback at once, so called shows that the
    // caller's continuation was handed on.
    M::openLevelUpReward = [&](std::function<void()> cb) {
        ++opened;
        if (cb) cb();
    };
    // The level goes from 0 to 2 in one call, yet the dialog opens once.
    M::addRoleLevelPoint(25, [&] { ++called; });
    EXPECT_EQ(M::roleLevel, 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(called, 1);
    M::addRoleLevelPoint(5, nullptr);  // 30: still level 2
    M::addRoleLevelPoint(10, nullptr, true);  // 40: level 3, no pick
    EXPECT_EQ(M::roleLevel, 3);
    EXPECT_EQ(opened, 1);
    step();
    // Two changes of level, 0 to 2 and 2 to 3, against three calls that added points.
    EXPECT_EQ(count(MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE), 2);
    EXPECT_EQ(count(MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE), 3);
}

TEST_F(ChallengeRun, WeaponLevelsStopAtTheirTopAndStillAnnounce) {
    listen({MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE});
    for (int i = 0; i < 4; ++i) M::addBulletLevel(4);
    // With true the level is stored but no message goes out, as the payload check at the end
    // shows.
    M::addBulletLevel(1, true);
    EXPECT_EQ(M::getBulletLevel(4), 3);
    EXPECT_EQ(M::getBulletLevel(1), 1);
    M::reduceBulletLevel(6);  // never owned
    // Reducing a weapon that has no entry must not create one.
    EXPECT_EQ(M::bulletLevelDict.count(6), 0u);
    M::reduceBulletLevel(1);
    M::reduceBulletLevel(1);
    EXPECT_EQ(M::getBulletLevel(1), 0);
    step();
    // Four additions to weapon 4 give four messages, although the fourth leaves it at 3. The
    // reductions of weapons 1 and 6 give none.
    EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 4);
    for (const auto& e : events) EXPECT_EQ(std::any_cast<int>(e.second), 4);
}

TEST_F(ChallengeRun, TheRewardDrawIsDistinctGatedAndForgetsTakenRowsOnlyAtAReset) {
    std::set<int> seen;
    // One draw shows three rows, so only the union of many shows which rows can come up.
    for (int i = 0; i < 40; ++i) {
        auto ids = M::getRewardList();
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u);
        seen.insert(ids.begin(), ids.end());
    }
    // The star row needs weapon 2 at level 2; the zero-weight row is never drawn.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    M::bulletLevelDict[2] = 2;
    seen.clear();
    for (int i = 0; i < 40; ++i)
        for (int id : M::getRewardList()) seen.insert(id);
    EXPECT_TRUE(seen.count(5));
    M::bulletLevelDict[2] = 3;

    // A taken row 4 stays out of the draws until clearAttrValue empties rewardDict.
    M::addRewardDict(4);  // once per run
    for (int i = 0; i < 20; ++i) {
        auto ids = M::getRewardList();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 4), 0);
    }
    M::clearAttrValue();
    seen.clear();
    for (int i = 0; i < 40; ++i)
        for (int id : M::getRewardList()) seen.insert(id);
    EXPECT_TRUE(seen.count(4));
}

TEST_F(ChallengeRun, FewerRowsWithAWeightGiveFewerRewards) {
    Json t = challenge_fixture::tables();
    // Row 4 is the one left that can be drawn, and the list shrinks to it instead of repeating it
    // up to three.
    for (const char* id : {"1", "2", "3", "5"}) t["challenge_reward_db"].erase(id);
    loadTables(t);
    EXPECT_EQ(M::getRewardList(), std::vector<int>{4});
    t["challenge_reward_db"] = Json::object();
    loadTables(t);
    EXPECT_TRUE(M::getRewardList().empty());
}

TEST_F(ChallengeRun, RewardsApplyByType) {
    listen({MSG::MSG_ROLE_HP_CHANGE_CHALLENGE, MSG::MSG_REWARD_BULLET_NUM_CHALLENGE,
            MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE});
    setAmount("12", 1);
    M::addRewardDict(1);
    M::addRewardDict(2);
    M::addRewardDict(3);
    M::addRewardDict(3);
    M::addRewardDict(4);
    M::addRewardDict(5);
    M::addRewardDict(6);
    M::addRewardDict(99);  // no row: nothing
    EXPECT_EQ(M::roleAtkLevel, 2);
    EXPECT_EQ(M::recoverHp, 30);  // replaced, not added
    EXPECT_EQ(M::rewardBulletNum, 2);
    EXPECT_EQ(M::getBulletLevel(2), 1);
    EXPECT_EQ(amount("12"), 2);
    // The list keeps the order and the repeat of row 3. The unknown 99 leaves no entry.
    EXPECT_EQ(M::stageRewardList, (std::vector<int>{1, 2, 3, 3, 4, 5, 6}));
    step();
    EXPECT_EQ(eventNames(), (std::vector<std::string>{MSG::MSG_ROLE_HP_CHANGE_CHALLENGE,
                                                      MSG::MSG_REWARD_BULLET_NUM_CHALLENGE,
                                                      MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE}));
    // The payload is 100, not the 30 held in recoverHp.
    EXPECT_EQ(std::any_cast<int>(events[0].second), 100);
    EXPECT_EQ(std::any_cast<int>(events[1].second), 2);
    EXPECT_EQ(std::any_cast<int>(events[2].second), 2);
}

TEST_F(ChallengeRun, DropWeightsGrowWithTheClothAndAnEmptyGroupDropsNothing) {
    M::curStageId = "1";
    // Pairs of equipment id and weight, where id 0 stands for no drop.
    EXPECT_EQ(M::getDropWeights(1), (std::vector<std::pair<int, int>>{{0, 50}, {1001, 10}, {1005, 0}}));
    wear(1009, 1);  // type 5 cloth, drop ratio 1.5
    // 10 x 1.5 = 15. The weight of dropping nothing stays at 50, so the cloth raises the share of
    // pieces.
    EXPECT_EQ(M::getDropWeights(1), (std::vector<std::pair<int, int>>{{0, 50}, {1001, 15}, {1005, 0}}));
    int pieces = 0;
    // 650 x 15 / 65 gives 150 expected pieces. The bounds of 100 and 200 leave room for chance.
    for (int i = 0; i < 650; ++i) {
        int id = M::randomDropEquipId(1);
        EXPECT_TRUE(id == 0 || id == 1001) << id;
        pieces += id == 1001;
    }
    EXPECT_GT(pieces, 100);  // 15 in 65
    EXPECT_LT(pieces, 200);
    EXPECT_EQ(M::randomDropEquipId(2), 1009);  // the small boss's group
    M::curStageId = "5";                       // its small-boss group has no rows
    EXPECT_EQ(M::randomDropEquipId(2), 0);
    // An unknown stage is treated like an empty group and yields 0.
    M::curStageId = "404";
    EXPECT_EQ(M::randomDropEquipId(1), 0);
}

TEST_F(ChallengeRun, ClearAttrValueResetsTheRun) {
    setAmount("12", 7);
    M::roleLevel = 3;
    M::roleLevelPoint = 44;
    M::bulletId = 4;
    M::bulletLevelDict[3] = 2;
    M::roleAtkLevel = 4;
    M::smallStageId = 3;
    M::setSmallStageLength(4);
    M::addRewardDict(4);
    M::recoverHp = M::freeExchangeRewardCount = M::freeReviveCount = M::rewardBulletNum = 2;
    // The reset value is 1, so 0 is what makes the reset visible.
    M::adGetAllRewardNum = 0;
    M::bRightWay = M::bWrongWay = M::bVedIdovStage = true;
    M::bStart = M::bEasterEgg = true;
    M::stageGotEquipList = {1001};
    M::clearAttrValue();
    EXPECT_EQ(amount("12"), 1);
    EXPECT_EQ(M::roleLevel + M::roleLevelPoint + M::recoverHp + M::freeExchangeRewardCount + M::freeReviveCount +
                  M::rewardBulletNum,
              0);
    EXPECT_EQ(M::bulletId, 1);
    EXPECT_TRUE(M::bulletLevelDict.empty());
    EXPECT_EQ(M::roleAtkLevel, 1);
    EXPECT_EQ(M::smallStageId, 1);
    EXPECT_EQ(M::smallStageLength, 1);
    EXPECT_TRUE(M::rewardDict.empty() && M::stageRewardList.empty());
    EXPECT_EQ(M::adGetAllRewardNum, 1);
    EXPECT_FALSE(M::bRightWay || M::bWrongWay || M::bVedIdovStage);
    // Not the run's to reset.
    EXPECT_TRUE(M::bStart && M::bEasterEgg);
    EXPECT_EQ(M::stageGotEquipList, std::vector<int>{1001});
}

TEST_F(ChallengeRun, TheEggOfferKeepsItsGapsInGameTime) {
    db::rixa_db::egg_dialog = {100, 3, 0, 0, 5};  // always, 3 s apart, from 5 s on
    int opened = 0;
    M::openEggDialog = [&] { ++opened; };
    EXPECT_FALSE(M::tryAlertEggDialog());  // before 5 s of game time
    // 360 frames, at 60 a second, bring the clock past the 5 s start.
    step(6 * 60);
    EXPECT_TRUE(M::tryAlertEggDialog());
    step(60);
    EXPECT_FALSE(M::tryAlertEggDialog());  // within the gap
    // The clock is now four seconds past the first offer, more than the gap of 3.
    step(3 * 60);
    EXPECT_TRUE(M::tryAlertEggDialog());
    EXPECT_EQ(opened, 2);
    db::rixa_db::egg_dialog = {100, 3};  // too short a list: no offer
    // The long wait rules out the gap as the reason for the refusal.
    step(20 * 60);
    EXPECT_FALSE(M::tryAlertEggDialog());
}

TEST_F(ChallengeRun, PauseStopsTheTweensOnce) {
    M::doPause();
    // Pauses do not nest: one doResume ends two doPause calls, and a second doResume changes
    // nothing.
    M::doPause();
    EXPECT_TRUE(M::bPause);
    M::doResume();
    EXPECT_FALSE(M::bPause);
    M::doResume();
    EXPECT_FALSE(M::bPause);
}

}  // namespace
