// A bonus stage on small fixture templates: the rail's steps and its end, stop zones and walls, the
// hero's volley and muzzles, levels, gates, pillars, followers and the power counter.
#include <fstream>

#include "BonusFixture.h"
#include "framework/core/MSG.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "modes/easteregg/CustomItemPowerEasterEgg.h"
#include "modes/easteregg/EasterEggGates.h"
#include "modes/easteregg/GameFollowerChallengeEasterEgg.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/HeroWalls.h"
#include "modes/shared/VolleyPattern.h"
#include "modes/shared/WeaponDaoShi.h"
#include "support/PackedContent.h"

namespace {

using engine::SceneObject;
using Mgr = mgrChallengeEasterEggGame;

class BonusRunTest : public BonusFixture {
  protected:
    // The search also returns inactive bullets, so the filter drops those lying hidden, such as
    // the late ones of a volley before they show.
    std::vector<GameBullet*> flying() const {
        std::vector<GameBullet*> out;
        for (auto* b : rail->object()->getComponentsInChildren<GameBullet>(true))
            if (b->object()->activeInHierarchy()) out.push_back(b);
        return out;
    }
    // Builds a gate whose name is its type followed by its distance, so z -20 gives a name ending
    // in 20. Tests look gates up by that name, so two of one type need different whole distances.
    // The extra fields are copied into the gate's own component, not the collider.
    static Json gate(const char* type, float z, Json fields = Json::object()) {
        Json c = {{"type", type}};
        for (auto& [k, v] : fields.items()) c[k] = v;
        return {{"name", std::string(type) + std::to_string(static_cast<int>(-z))},
                {"position", {0, 0, z}},
                {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", {2, 2, 0.5}}}, c})}};
    }
    // The hp given here is the value before the stage's bonus is added. One bed item is supplied
    // for a bedNum of 6; the pillar has to make up the rest itself.
    static Json pillar(int hp, float z = -30) {
        return {
            {"name", "pillar"},
            {"layer", "Prop"},
            {"position", {3, 0, z}},  // off the hero's lane: hit by hand
            {"components", Json::array({Json{{"type", "GameObstacleHitChallengeEasterEgg"},
                                             {"initHp", hp},
                                             {"deadAddPower", 7},
                                             {"bedItems", Json::array({Json{{"ref", "props/pillar/bed0"}}})},
                                             {"bedNum", 6}}})},
            {"children", Json::array({Json{{"name", "bed0"}}})}};
    }
    // The name must exist in the built stage, because the found object is used without a check.
    template <class T>
    T* prop(const char* name) {
        return stage->findDescendant(name)->getComponent<T>();
    }
};

TEST_F(BonusRunTest, TheRailStepsAtItsFactors) {
    struct Case {
        bool curved, flying;
        float step;
    };
    // The base step is speed 10 times 0.02 s, which is 0.2. A curved route multiplies it by 1.2
    // and flying by 2.5, and the two factors combine: 0.2 * 1.2 * 2.5 = 0.6.
    for (Case c : {Case{false, false, 0.2f}, Case{true, false, 0.24f}, Case{false, true, 0.5f},
                   Case{true, true, 0.6f}}) {
        build(stageJson({0, -50, -100, -110}, Json::array(), 10, c.curved));
        run();
        step();  // starts
        hero->bFlying = c.flying;
        // Forward is towards negative z, so the old position minus the new one gives a positive
        // step.
        float z0 = rail->object()->position().z;
        stepDt(1, 0.02);
        EXPECT_NEAR(z0 - rail->object()->position().z, c.step, 1e-4f) << c.curved << c.flying;
        stage->destroyImmediate();
    }
}

TEST_F(BonusRunTest, TheSecondToLastNodeOpensOneWinDialogAndItsCloseEndsTheStageOnce) {
    build(stageJson({0, -2, -4, -6}, Json::array(), 10));
    run();
    hero->numCoin = 0;
    // Four seconds at speed 10 would cover 40 units, far past the whole route, so a rail that
    // failed to stop at -4 would show up at -6.
    stepDt(200, 0.02);
    ASSERT_EQ(dialogs, std::vector<bool>{true});
    EXPECT_TRUE(hero->bEnd);
    EXPECT_NEAR(rail->object()->position().z, -4, 1e-4f) << "it stays at the second-to-last node";
    EXPECT_TRUE(ends().empty()) << "the stage ends when the dialog closes";
    // The coins change between the dialog and its close, and the record still says 0, so the win
    // does not read them from the hero.
    hero->numCoin = 12;
    // Calling the stored callback stands for the player closing the dialog; nothing else ends the
    // stage here.
    closes[0]();
    ASSERT_EQ(ends().size(), 1u);
    // The win's record is the stage's fixed one: a collision, won, no coins, revivable.
    EXPECT_TRUE(ends()[0].bWin);
    EXPECT_TRUE(ends()[0].bCollision);
    EXPECT_EQ(ends()[0].gotCoin, 0);
    EXPECT_FALSE(ends()[0].bNoRevive);
    stepDt(50, 0.02);
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(BonusRunTest, AShortRouteEndsAtItsLastNodeAndSaysSo) {
    // With two nodes the second-to-last is the start itself, and ending there would win the stage
    // before it moved. The route therefore runs on to its last node at -3 and leaves a warning.
    build(stageJson({0, -3}, Json::array(), 10));
    run();
    stepDt(100, 0.02);
    ASSERT_EQ(dialogs, std::vector<bool>{true});
    EXPECT_NEAR(rail->object()->position().z, -3, 1e-4f);
    bool said = false;
    for (const auto& w : warnings) said |= w.find("a route of 2 nodes") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(BonusRunTest, TwoStopZonesHoldTheRailUntilBothAreLeft) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step();
    SceneObject* a = zone("StopForwardWall");
    SceneObject* b = zone("StopForwardWall");
    hero->onTriggerEnter(col(a));
    hero->onTriggerEnter(col(b));
    // The position is read after a frame inside both zones, so it is the held one; leaving a
    // single zone must not change it.
    step();
    float z = rail->object()->position().z;
    hero->onTriggerExit(col(a));
    step(3);
    EXPECT_FLOAT_EQ(rail->object()->position().z, z);
    hero->onTriggerExit(col(b));
    step(3);
    EXPECT_LT(rail->object()->position().z, z);
    // Four crossings give two events: the state changes when the first zone is entered and when
    // the last one is left, not at the steps between.
    EXPECT_EQ(count(HeroWalls::FORWARD_MOVE_STAGE_CHANGED), 2);
}

TEST_F(BonusRunTest, SteeringClampsToTheRoadAndToASeparateWallsSide) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step();
    // An ask of 2.0 ends at 2.2, so it is the road's edge that stops the hero and not the size of
    // the ask.
    hero->movePos(2.0f);
    stepDt(10, 0.02);
    EXPECT_NEAR(hero->object()->localPosition().x, 2.2f, 1e-4f);
    // The hero has to stand left of the middle before the wall is entered, because the side it is
    // on decides the limit. From -1, a move to the right then stops at -0.5 instead of crossing
    // over.
    hero->object()->setLocalPosition(glm::vec3(-1, 0, 0));
    hero->onTriggerEnter(col(zone("SeparateWall")));
    hero->movePos(1.0f);
    stepDt(10, 0.02);
    EXPECT_NEAR(hero->object()->localPosition().x, -0.5f, 1e-4f);
}

TEST_F(BonusRunTest, ADeadlyWallOpensTheLoseDialogOnceWithTheCoins) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step();
    hero->numCoin = 9;
    SceneObject* w = zone("Prop", "WallDead");
    hero->onTriggerEnter(col(w));
    // A second touch of the same wall must add neither a dialog nor a sound, hence the single
    // entry in dialogs and the one 10003 below.
    hero->onTriggerEnter(col(w));
    ASSERT_EQ(dialogs, std::vector<bool>{false});
    EXPECT_TRUE(ends().empty());
    closes[0]();
    ASSERT_EQ(ends().size(), 1u);
    EXPECT_FALSE(ends()[0].bWin);
    // Unlike the win at the end of the rail, the loss does carry the hero's coins.
    EXPECT_EQ(ends()[0].gotCoin, 9);
    EXPECT_EQ(soundCount("10003"), 1);
}

TEST_F(BonusRunTest, TheHerosFanIsTheSquadsTurnsFromOnePoint) {
    // Both patterns turn the five bullets by the same yaws in the same order, with the first and
    // last, the outermost, fired late. They differ in the sideways offset: the squad's first
    // bullet starts at 0.2, while in line all five start at 0.
    auto squad = VolleyPattern::forSquad(5);
    auto hero5 = VolleyPattern::forSquadInLine(5);
    ASSERT_EQ(hero5.size(), 5u);
    float yaws[] = {-12, 6, 0, -6, 12};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(squad[i].yaw, yaws[i]);
        EXPECT_EQ(hero5[i].yaw, yaws[i]);
        EXPECT_EQ(hero5[i].xOffset, 0);
        EXPECT_EQ(hero5[i].delayed, i == 0 || i == 4);
    }
    EXPECT_EQ(squad[0].xOffset, 0.2f);
    // For four bullets the squad pattern is compared with the plain one by size alone, not by yaws
    // or offsets.
    EXPECT_EQ(VolleyPattern::forSquad(4).size(), VolleyPattern::forCount(4).size());
}

TEST_F(BonusRunTest, AVolleyCapsAtTwelveAndAnEmptyOneStillSounds) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step(3);
    hero->bulletNum = 13;
    // A last shot far in the past means the firing interval has surely run out, so tryShoot fires
    // on this call. The later tests force their volleys in the same way.
    hero->lastShootTime = -10;
    hero->tryShoot();
    // The cap is written back to the hero's own count, not just applied to this volley.
    EXPECT_EQ(hero->bulletNum, 12);
    stepDt(3, 0.02);  // the late ones show after 0.04 s
    EXPECT_EQ(flying().size(), 12u);
    Mgr::bPause = true;  // the rail fires no more on its own
    // 0.1 s lets the shot sound's throttle run out; without it the empty volley's sound could be
    // swallowed and the check below would fail for the wrong reason.
    stepDt(5, 0.02);
    sounds.clear();
    hero->bulletNum = 0;
    hero->lastShootTime = -10;
    hero->tryShoot();
    EXPECT_EQ(soundCount("10063"), 1);
}

TEST_F(BonusRunTest, BonusBulletsGoBackUnderTheirOwnKeyAndAreDrawnAgain) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step(3);
    hero->lastShootTime = -10;
    hero->tryShoot();
    step();
    ASSERT_EQ(flying().size(), 1u);
    GameBullet* b = flying()[0];
    b->doDead();
    // The pool key is the family name followed by the bullet id, so bullet 1 goes back under
    // "BulletEasterEgg1".
    EXPECT_EQ(ScenePool::count("BulletEasterEgg1"), 1u);
    EXPECT_EQ(ScenePool::count("Bullet1"), 0u) << "never under the normal key";
    hero->lastShootTime = -10;
    hero->tryShoot();
    step();
    ASSERT_EQ(flying().size(), 1u);
    // The same address coming back shows that the second shot took the pooled bullet instead of
    // creating another.
    EXPECT_EQ(flying()[0], b) << "reused";
}

TEST_F(BonusRunTest, ALevelPastTheMuzzlesFiresFromTheLastOne) {
    // The muzzle references are paths from the stage's root down to the hero's children. With two
    // of them, index 5 is held to 1 and index -1 to 0, so any level yields a muzzle.
    Json fields = {{"GunPosArr", Json::array({Json{{"ref", "playerParent/player/gun0"}},
                                              Json{{"ref", "playerParent/player/gun1"}}})}};
    build(stageJson({0, -50, -100, -110}, Json::array(), 10, false, fields));
    EXPECT_EQ(hero->muzzleOf(0)->name(), "gun0");
    EXPECT_EQ(hero->muzzleOf(1)->name(), "gun1");
    EXPECT_EQ(hero->muzzleOf(5)->name(), "gun1");
    EXPECT_EQ(hero->muzzleOf(-1)->name(), "gun0");
}

TEST_F(BonusRunTest, AWeaponLevelUpChangesTheBulletAndEachEffectGoesAfterItsOwnTime) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step(3);
    Mgr::addRoleLevelPoint(25);  // level 2: bullet 2
    step(3);
    EXPECT_EQ(Mgr::roleLevel, 2);
    EXPECT_EQ(hero->bulletId, 2);
    EXPECT_EQ(Mgr::bulletId, 2);
    EXPECT_EQ(soundCount("10045"), 1);
    // Each level-up shows two effects, so the counts below move in pairs.
    EXPECT_EQ(hero->upgradeEffectsShown(), 2);
    stepDt(50, 0.02);  // 1 s, then another level-up
    Mgr::addRoleLevelPoint(20);
    step(3);
    EXPECT_EQ(hero->upgradeEffectsShown(), 4);
    // Another 0.56 s brings the first pair past 1.5 s while the second is little more than half a
    // second old. A timer shared by both would either keep the first pair too long or take the
    // second too early.
    stepDt(28, 0.02);  // the first pair is 1.5 s old
    EXPECT_EQ(hero->upgradeEffectsShown(), 2) << "the first effects went, the second stay";
    stepDt(50, 0.02);
    EXPECT_EQ(hero->upgradeEffectsShown(), 0);
}

TEST_F(BonusRunTest, ALevelWithoutItsRowChangesNothing) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step(3);
    SceneObject* model = hero->roleObject.get();
    // The level is written directly and the event sent by hand, because adding points leads only
    // to levels the table has. With no row for 9, the model, the bullet and the power event must
    // all stay as they were.
    Mgr::roleLevel = 9;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_EASTER_EGG_ROLE_LEVEL_CHANGED_CHALLENGE);
    step(3);
    EXPECT_EQ(hero->roleObject.get(), model);
    EXPECT_EQ(hero->bulletId, 1);
    EXPECT_EQ(count(BASE_MSG::GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE), 0);
}

TEST_F(BonusRunTest, ABallLevelUpWithTheSoundSwitchOffPlaysTheCommonSound) {
    // Stage "2" is the ball stage. The same 25 points that give bullet 2 on the weapon stage raise
    // the level here but leave bullet 1 in place.
    build(stageJson({0, -50, -100, -110}), "2");
    run();
    step(3);
    db::rixa_db::b_show_tamotamo_sound = 0;
    Mgr::addRoleLevelPoint(25);
    step(3);
    EXPECT_EQ(soundCount("10045"), 1);
    EXPECT_EQ(soundCount("10061"), 0);
    EXPECT_EQ(hero->bulletId, 1) << "the ball stage keeps its bullet";
    // The switch is static, so it is set back for the tests that follow.
    db::rixa_db::b_show_tamotamo_sound = 1;
}

TEST_F(BonusRunTest, ACountGateRaisesTheHeroAndEveryFollower) {
    build(stageJson({0, -50, -100, -110},
                    Json::array({gate("GamePropBulletNumChallengeEasterEgg", -20, {{"addNum", 2}})})));
    run();
    step(3);
    hero->bulletNum = 3;
    // Each event adds one follower from row "1". They are queued and the follower's template has
    // to load, so a few frames pass before the list is checked.
    for (int k = 0; k < 2; ++k)
        KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE,
                                         std::string("1"));
    step(4);
    ASSERT_EQ(hero->followPerfabList.size(), 2u);
    // Followers stand at fixed places beside the hero: the first half a unit to the left, the
    // second half a unit to the right.
    EXPECT_EQ(hero->followPerfabList[0]->localPosition().x, -0.5f);
    EXPECT_EQ(hero->followPerfabList[1]->localPosition().x, 0.5f);
    // Followers keep a bullet count of their own, so the gate's gain is measured from what each
    // had before and not from the hero's 3.
    std::vector<int> before;
    for (auto& f : hero->followPerfabList)
        before.push_back(f->getComponent<GameFollowerChallengeEasterEgg>()->bulletNum);
    sounds.clear();
    auto* g = prop<GamePropBulletNumChallengeEasterEgg>("GamePropBulletNumChallengeEasterEgg20");
    // The trigger is called by hand with the hero's collider, so the rail need not travel to the
    // gate. The hero goes from 3 to 5, each follower gains the same 2, and the gate hides itself.
    g->onTriggerEnter(*hero->object()->getComponent<engine::Collider>());
    EXPECT_EQ(hero->bulletNum, 5);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(hero->followPerfabList[i]->getComponent<GameFollowerChallengeEasterEgg>()->bulletNum,
                  before[i] + 2);
    EXPECT_EQ(soundCount("10016"), 2);
    EXPECT_FALSE(g->object()->activeSelf());
}

TEST_F(BonusRunTest, OfTwoGatesPassedWithinHalfASecondOnlyTheFirstActs) {
    build(stageJson({0, -50, -100, -110}, Json::array({gate("GamePropBulletRateChallengeEasterEgg", -10),
                                                       gate("GamePropBulletRangeChallengeEasterEgg", -12)})));
    run();
    step(3);
    auto& me = *hero->object()->getComponent<engine::Collider>();
    prop<GamePropBulletRateChallengeEasterEgg>("GamePropBulletRateChallengeEasterEgg10")->onTriggerEnter(me);
    // 0.3 s lies inside the half second during which a second gate is ignored. The rate rises to
    // 2, the range stays at 1, and the second gate still counts as not passed.
    stepDt(15, 0.02);  // 0.3 s
    auto* second = prop<GamePropBulletRangeChallengeEasterEgg>("GamePropBulletRangeChallengeEasterEgg12");
    second->onTriggerEnter(me);
    EXPECT_EQ(hero->bulletRateLevel, 2);
    EXPECT_EQ(hero->bulletRangeLevel, 1);
    EXPECT_TRUE(second->needCheckVisible()) << "unpassed, in view";
}

TEST_F(BonusRunTest, ALevelGatePaysThePowerOfTheRowItReaches) {
    build(stageJson({0, -50, -100, -110},
                    Json::array({gate("GameRoleLevelChallengeEasterEgg", -10, {{"levelPoint", 10}}),
                                 gate("GameRoleLevelChallengeEasterEgg", -20, {{"levelPoint", 3}})})));
    run();
    step(3);
    auto& me = *hero->object()->getComponent<engine::Collider>();
    int p0 = hero->bulletPower;
    prop<GameRoleLevelChallengeEasterEgg>("GameRoleLevelChallengeEasterEgg10")->onTriggerEnter(me);
    // Ten points reach the first threshold exactly, which is level 1, and the gate pays that
    // level's 3 power at once, with no frame in between.
    EXPECT_EQ(hero->bulletPower, p0 + 3) << "level 1's power";
    // 0.6 s gets past the half second in which a second gate would be ignored; without this wait
    // the next gate would pay nothing.
    stepDt(30, 0.02);
    prop<GameRoleLevelChallengeEasterEgg>("GameRoleLevelChallengeEasterEgg20")->onTriggerEnter(me);
    // The gate pays for the level the points stand at, not for a rise in level, so staying at
    // level 1 pays the 3 again.
    EXPECT_EQ(hero->bulletPower, p0 + 6) << "13 points: still level 1";
    EXPECT_EQ(soundCount("10066"), 2);
}

TEST_F(BonusRunTest, ABulletChangeTakesTheRowsPrefabInBothStagesAsTheFollowersDo) {
    // A level-up leaves the ball stage's bullet alone, but a bullet change applies on both stages,
    // so both run through the same steps.
    for (const char* stageId : {"1", "2"}) {
        build(stageJson({0, -50, -100, -110}), stageId);
        run();
        step(3);
        KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE,
                                         std::string("1"));
        step(4);
        ASSERT_EQ(hero->followPerfabList.size(), 1u) << stageId;
        auto* f = hero->followPerfabList[0]->getComponent<GameFollowerChallengeEasterEgg>();
        KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BULLET_CHANGED_CHALLENGE,
                                         std::string("2"));
        step(3);
        EXPECT_EQ(hero->bulletId, 2) << stageId;
        hero->lastShootTime = -10;
        hero->tryShoot();
        // The hero and the follower each fire one bullet, so two names are expected, and both must
        // be the prefab of row "2".
        f->lastShootTime = -10;
        f->tryShoot();
        step();
        std::vector<std::string> names;
        for (GameBullet* b : flying()) names.push_back(b->object()->name());
        EXPECT_EQ(names, (std::vector<std::string>{"bullet2", "bullet2"})) << "stage " << stageId;
        stage->destroyImmediate();
        step();
    }
}

TEST_F(BonusRunTest, EveryShippedFollowerFiresFromItsWeaponAndShowsItsStrengthening) {
    std::ifstream in(CfgLoader::sourceAssetPath());
    // With exceptions turned off a missing or broken file gives a discarded value instead of a
    // throw, and the check for an object then stops the test.
    Json cfg = Json::parse(in, nullptr, false);
    ASSERT_TRUE(cfg.is_object());
    int rows = 0;
    for (auto& [id, row] : cfg["challenge_easter_egg_follower_db"].items()) {
        std::string key = row["prefabFollow"];
        Json packed = support::packedTemplate(key);
        ASSERT_FALSE(packed.is_null()) << key << " is not packed";
        {
            std::vector<std::string> problems;
            // Each packed follower is first built alone, so that a problem in the prefab is
            // reported with its key before the stage run depends on it.
            SceneObject* o = engine::Prefab::instantiate(packed, nullptr, &problems);
            EXPECT_TRUE(problems.empty()) << key << ": " << ::testing::PrintToString(problems);
            if (o) o->destroyImmediate();
        }
        // The packed prefab takes the place of the fixture's follower template, so the event for
        // row "1" below brings in the shipped one.
        templates["follower.prefab"] = packed;
        build(stageJson({0, -50, -100, -110}));
        run();
        step(3);
        KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE,
                                         std::string("1"));
        step(4);
        ASSERT_EQ(hero->followPerfabList.size(), 1u) << key;
        auto* f = hero->followPerfabList[0]->getComponent<GameFollowerChallengeEasterEgg>();
        ASSERT_NE(f, nullptr) << key;
        SceneObject* weapon = f->weaponObject.get();
        ASSERT_NE(weapon, nullptr) << key << ": no weapon object";
        WeaponDaoShi* daoShi = weapon->getComponent<WeaponDaoShi>();
        ASSERT_NE(daoShi, nullptr) << key;
        ASSERT_NE(daoShi->qiangHuaEffObj.get(), nullptr) << key;
        EXPECT_FALSE(daoShi->qiangHuaEffObj->activeSelf()) << key;
        f->lastShootTime = -10;
        f->tryShoot();
        // The effect is off until the volley and on right after tryShoot, without a frame between,
        // so the shot itself switches it on.
        EXPECT_TRUE(daoShi->qiangHuaEffObj->activeSelf()) << key << ": the volley strengthens the weapon";
        step();
        std::vector<GameBullet*> shot = flying();
        ASSERT_FALSE(shot.empty()) << key;
        // The bullet's world height is compared with the weapon's local height, which holds as
        // long as the weapon's parents add no height of their own.
        EXPECT_NEAR(shot[0]->object()->position().y, weapon->localPosition().y, 1e-4f)
            << key << ": from the muzzle";
        stage->destroyImmediate();
        step();
        ++rows;
    }
    // An empty table would skip the loop and pass without checking a single follower.
    EXPECT_GT(rows, 0);
}

TEST_F(BonusRunTest, APillarWhoseCapArrivedSaysSoWithItselfAndOnlyOnce) {
    templates["cap.prefab"] = {{"name", "cap"}};
    // Listening starts before the stage is built, so the message cannot go by unrecorded while the
    // pillar loads.
    listen({MSG::MSG_OBSTACLEHIT_LOADED});
    build(stageJson({0, -50, -100, -110}, Json::array({pillar(50)})));
    auto* p = prop<GameObstacleHitChallengeEasterEgg>("pillar");
    step(3);
    ASSERT_TRUE(p->bLoaded);
    EXPECT_FLOAT_EQ(p->posZ, -30);
    ASSERT_EQ(count(MSG::MSG_OBSTACLEHIT_LOADED), 1);
    // The payload names this pillar by its own type (the normal screen takes only its own).
    for (const auto& [name, d] : events) {
        if (name != MSG::MSG_OBSTACLEHIT_LOADED) continue;
        // The pointer form of any_cast gives null for another payload type, so a wrong type fails
        // the next check instead of throwing.
        const auto* ref = std::any_cast<engine::WeakRef<GameObstacleHitChallengeEasterEgg>>(&d);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->get(), p);
    }
}

TEST_F(BonusRunTest, APillarTakesTheStageBonusAndSinksItsPile) {
    build(stageJson({0, -50, -100, -110}, Json::array({pillar(50)})));
    step(3);
    auto* p = prop<GameObstacleHitChallengeEasterEgg>("pillar");
    // The stage adds 30 to the pillar's own 50, and both the starting and the current hp carry the
    // sum.
    EXPECT_EQ(p->initHp, 80);
    EXPECT_EQ(p->hp(), 80);
    EXPECT_EQ(p->deadAddCoin, 1);
    // The single bed item has been multiplied to the six that bedNum asks for.
    ASSERT_EQ(p->bedItems.size(), 6u);
    p->doHurt(30, p->object()->position(), nullptr);
    EXPECT_EQ(p->hp(), 50);
    int shown = 0;
    for (auto& b : p->bedItems) shown += b->activeSelf();
    // 50 of 80 hp is 3.75 of six items, and four stay visible.
    EXPECT_EQ(shown, 4);
    EXPECT_NEAR(p->bedItems[5]->localPosition().y, 0.42f, 1e-5f);
}

TEST_F(BonusRunTest, ABreakPaysPowerOnlyAndTheWeaponStageHitsQuietly) {
    build(stageJson({0, -50, -100, -110}, Json::array({pillar(-10)})));  // 20 after the bonus
    run();
    step(3);
    auto* p = prop<GameObstacleHitChallengeEasterEgg>("pillar");
    ASSERT_EQ(p->hp(), 20);
    int power = hero->bulletPower;
    hero->lastShootTime = -10;
    hero->tryShoot();
    step();
    GameBullet* b = flying().at(0);
    // 30 damage against 20 hp goes over by 10, yet the hp ends at 0 and not below it.
    b->power = 30;
    p->doHurt(b->hitObstacle(), p->object()->position(), b);
    EXPECT_EQ(p->hp(), 0);
    // The gain is the pillar's deadAddPower of 7. The coins stay at 0 even though the pillar
    // carries a deadAddCoin of 1.
    EXPECT_EQ(hero->bulletPower, power + 7);
    EXPECT_EQ(hero->numCoin, 0);
    EXPECT_EQ(soundCount("10010"), 1);
    EXPECT_EQ(soundCount("10012"), 0) << "not on the weapon stage";
    // The broken pillar is not hidden at once, so 0.2 s pass before it is checked.
    stepDt(10, 0.02);
    EXPECT_FALSE(p->object()->activeSelf());
    EXPECT_EQ(GameObstacleHitChallengeEasterEgg::hitEffectPath(false), "hit1.prefab");
    // The effect is picked from the current stage id at the time of the call, so changing the id
    // is enough; no new stage is needed.
    Mgr::curStageId = "2";
    EXPECT_EQ(GameObstacleHitChallengeEasterEgg::hitEffectPath(false), "ballHit.prefab");
}

TEST_F(BonusRunTest, TwoHitsWithinATenthShowOneEffect) {
    build(stageJson({0, -50, -100, -110}, Json::array({pillar(100)})), "2");
    step(3);
    auto* p = prop<GameObstacleHitChallengeEasterEgg>("pillar");
    p->doHurt(5, p->object()->position(), nullptr);
    p->doHurt(5, p->object()->position(), nullptr);
    step(2);
    // 100 plus the bonus of 30, less two hits of 5, is 120: both hits count although just one
    // effect is shown.
    EXPECT_EQ(p->hp(), 120);
    size_t shown = 0;
    // Effects are kept in lists by prefab path, so the sizes are added up over all paths.
    for (auto& [path, list] : p->effectDictList) shown += list.size();
    EXPECT_EQ(shown, 1u);
}

TEST_F(BonusRunTest, AFollowerFiresWithTheHerosPowerAsItChanges) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step(3);
    // The hero's power is set before the follower exists, so 120 shows that it takes the current
    // power when it is created. The later 30 reaches it within the same call, with no frame
    // stepped.
    hero->bulletPower = 120;
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE,
                                     std::string("1"));
    step(4);
    ASSERT_EQ(hero->followPerfabList.size(), 1u);
    auto* f = hero->followPerfabList[0]->getComponent<GameFollowerChallengeEasterEgg>();
    EXPECT_EQ(f->bulletPower, 120);
    hero->addPower(30, glm::vec3(0));
    EXPECT_EQ(f->bulletPower, 150);
    EXPECT_EQ(f->poolKeyFamily, "BulletEasterEgg");
    // The game over stops it.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_EASTER_EGG_GAME_OVER, GameEndData{});
    EXPECT_TRUE(f->dead);
}

TEST_F(BonusRunTest, ALevelGateWithoutARowPaysNoPower) {
    Json t = bonus_fixture::tables();
    // Below the first threshold the level is 0, and with that row gone the gate has nothing to
    // read its power from. It must then pay nothing and send no power event.
    t["challenge_easter_egg_role_level_up_db"].erase("0");  // no row at 0 points
    loadTables(t);
    build(stageJson({0, -50, -100, -110},
                    Json::array({gate("GameRoleLevelChallengeEasterEgg", -10, {{"levelPoint", 3}})})));
    run();
    step(3);
    int p0 = hero->bulletPower;
    prop<GameRoleLevelChallengeEasterEgg>("GameRoleLevelChallengeEasterEgg10")
        ->onTriggerEnter(*hero->object()->getComponent<engine::Collider>());
    EXPECT_EQ(Mgr::roleLevel, 0);
    EXPECT_EQ(hero->bulletPower, p0);
    EXPECT_EQ(count(BASE_MSG::GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE), 0);
}

TEST_F(BonusRunTest, ThePadSteersTheBonusHero) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step(3);
    SceneObject* padObj = engine::Scene::instance().createObject("pad");
    auto* pad = padObj->addComponent<MoveControllerChallengeEasterEgg>();
    // The pad lives outside the stage and refers to the hero weakly, so it does not keep it alive.
    pad->target = engine::WeakRef<SceneObject>(hero->object());
    // The ask of -3 becomes -3.6, which lies beyond the road, so the hero ends at its edge.
    pad->steer(-3.0f);
    stepDt(10, 0.02);
    EXPECT_NEAR(hero->object()->localPosition().x, -2.2f, 1e-4f) << "1.2 times the ask, within the road";
}

TEST_F(BonusRunTest, AFreshPowerCounterReadsZeroPower) {
    // The derived struct makes format callable from the test. The counter is used bare, without a
    // scene object, so its starting values are what is read.
    struct Probe : CustomItemPowerEasterEgg {
        using CustomItemPowerEasterEgg::format;
    } counter;
    EXPECT_EQ(counter.format(0), "威力:0");
    EXPECT_EQ(counter.Amount(), 0);
}

TEST_F(BonusRunTest, AKnockBackLosesTheStageOnceAfterItsJumpAndResetsTheLevelAtOnce) {
    build(stageJson({0, -50, -100, -110}));
    run();
    step(3);
    hero->numCoin = 4;
    Mgr::roleLevel = 2;
    hero->doBeHit();
    EXPECT_TRUE(hero->dead);
    EXPECT_EQ(Mgr::roleLevel, 0);
    // Once the hero is dead, a second hit and a plain death must both be ignored: one end, one
    // sound and no dialog.
    hero->doBeHit();
    hero->doDead();
    EXPECT_TRUE(dialogs.empty()) << "a hero knocked back opens no lose dialog";
    // 0.7 s falls inside the jump and 0.9 s after it, so the stage's end comes between the two.
    stepDt(35, 0.02);  // 0.7 s: still jumping
    EXPECT_TRUE(ends().empty());
    // The rail runs towards negative z, so being thrown back means a positive local z.
    EXPECT_GT(hero->object()->localPosition().z, 0.5f) << "thrown back along its z";
    stepDt(10, 0.02);
    ASSERT_EQ(ends().size(), 1u);
    EXPECT_FALSE(ends()[0].bWin);
    EXPECT_TRUE(ends()[0].bCollision);
    EXPECT_EQ(ends()[0].gotCoin, 4);
    EXPECT_EQ(soundCount("10003"), 1);
    stepDt(100, 0.02);
    EXPECT_EQ(ends().size(), 1u);
}

TEST_F(BonusRunTest, TheSwordFlightLastsByTheCoinsAndWinsWithThem) {
    Json t = bonus_fixture::tables();
    t["stage_db"] = {{"1", {{"id", "1"}, {"limitScore", 100}}}};
    loadTables(t);
    db::rixa_db::b_stage_b = 0;
    listen({BASE_MSG::MSG_STAGE_COIN_PRO_REDUCE});
    build(stageJson({0, -50, -100, -110}));
    run();
    step(3);
    // With 50 coins against a limitScore of 100 the event carries 2.25, the flight's length in
    // seconds. The hero is therefore still flying after 2 s and has landed after 2.4 s.
    hero->numCoin = 50;
    hero->doFly();
    EXPECT_TRUE(hero->bFlying);
    ASSERT_EQ(count(BASE_MSG::MSG_STAGE_COIN_PRO_REDUCE), 1);
    for (const auto& [name, d] : events)
        if (name == BASE_MSG::MSG_STAGE_COIN_PRO_REDUCE) {
            EXPECT_FLOAT_EQ(std::any_cast<float>(d), 2.25f);
        }
    stepDt(100, 0.02);  // 2 s
    EXPECT_TRUE(ends().empty());
    stepDt(20, 0.02);
    EXPECT_FALSE(hero->bFlying);
    EXPECT_TRUE(hero->bEnd);
    // No dialog's close is called here: the landing itself ends the stage, and this win does carry
    // the coins and is not marked as a collision.
    ASSERT_EQ(ends().size(), 1u);
    EXPECT_TRUE(ends()[0].bWin);
    EXPECT_FALSE(ends()[0].bCollision);
    EXPECT_EQ(ends()[0].gotCoin, 50);
    // The switch is static, so it goes back to 1 for later tests.
    db::rixa_db::b_stage_b = 1;
}

TEST_F(BonusRunTest, TheSuperGunRaisesAFollowerToItsRowAndTheGunLooksFollowThePower) {
    Json t = bonus_fixture::tables();
    t["super_gun_db"] = {{"1", {{"id", "1"}, {"rangeLevel", 3}, {"rateLevel", 4}, {"bulletNum", 5}}}};
    t["challenge_easter_egg_stage_db"]["1"]["superGunPower"] = 90;
    // The two limits apply to the power gained over the base: below 20 the first look shows, from
    // 20 the second and from 50 the third.
    t["gun_db"]["1"]["gunLevel1"] = 20;
    t["gun_db"]["1"]["gunLevel2"] = 50;
    loadTables(t);
    build(stageJson({0, -50, -100, -110}));
    run();
    step(3);
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE,
                                     std::string("1"));
    step(4);
    ASSERT_EQ(hero->followPerfabList.size(), 1u);
    auto* f = hero->followPerfabList[0]->getComponent<GameFollowerChallengeEasterEgg>();
    // Three looks under the follower: the power gained over the power level's base picks one.
    for (int i = 0; i < 3; ++i)
        f->guns.emplace_back(engine::Scene::instance().createObject("gun", f->object()));
    struct Look {
        int power;
        int shown;
        int sounds;
    };
    ASSERT_NE(mItem::Inst, nullptr);
    mItem::Inst->setItem("10", 1);
    const int base = 10;  // bullet_power_db row "1"
    // Gains of 5, 20, 49, 60 and 0 pick looks 0, 1, 1, 2 and 0. The sound counts are running
    // totals: they grow at 20 and at 60, but not when the look stays or drops back.
    for (Look l : {Look{base + 5, 0, 0}, Look{base + 20, 1, 1}, Look{base + 49, 1, 1}, Look{base + 60, 2, 2},
                   Look{base, 0, 2}}) {
        f->bulletPower = l.power;
        f->refreshGunByBullet();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f->guns[i]->activeSelf(), i == l.shown) << l.power;
        EXPECT_EQ(soundCount("10009"), l.sounds) << "a higher look than before says so";
    }
    // The range starts above the row's 3 while the rate and the bullet count start below its 4 and
    // 5. The super gun raises the lower two and leaves the range at 5, so it takes nothing away.
    f->bulletRangeLevel = 5;
    f->bulletRateLevel = 1;
    f->bulletNum = 2;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_SUPER_GUN);
    EXPECT_TRUE(f->bSuperGun);
    EXPECT_EQ(f->bulletRangeLevel, 5);
    EXPECT_EQ(f->bulletRateLevel, 4);
    EXPECT_EQ(f->bulletNum, 5);
    EXPECT_EQ(f->bulletPower, 90);
    // A gain of 60 would normally pick the third look, but the first, left from the last case
    // above, stays while the super gun is on.
    f->bulletPower = base + 60;
    f->refreshGunByBullet();
    EXPECT_TRUE(f->guns[0]->activeSelf()) << "no look change under the super gun";
    EXPECT_FALSE(f->guns[2]->activeSelf());
}

}  // namespace
