// The challenge hero on small fixture templates: looks by level and way, level changes, counters,
// revive, the two ways, and the colliders under it.
#include <algorithm>

#include "ChallengeSceneFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/BASE_MSG.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/GameGuaJianChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/SharedComponents.h"

namespace {

using engine::SceneObject;
using M = mgrChallengeGame;

// Each test starts from the same tree: a carrier holding the player, and under the player a sword,
// a revive area and a pendant root. SetUp loads the tables and templates before it instantiates
// that tree, because the hero looks up its level 0 model in them during the first steps.
class ChallengeHeroTest : public ChallengeSceneFixture {
  protected:
    SceneObject* carrier = nullptr;
    GamePlayerChallenge* hero = nullptr;

    void SetUp() override {
        ChallengeSceneFixture::SetUp();
        Json t = challenge_fixture::tables();
        // Levels 0..3: models, rings (none at level 2), upgrade effects, the pendant's background.
        for (int n = 0; n < 4; ++n) {
            // Each row carries its own share, so a test can tell which rows were applied: row n
            // adds 10 * n hit points and n attack levels. A jump from level 0 to 2 that also
            // applied row 1 would show +30 instead of +20.
            std::string id = std::to_string(n);
            Json& r = t["challenge_role_level_up_db"][id];
            r["challengePrefab"] = "hero" + id;
            r["wrongWayPrefab"] = "demon" + id;
            r["wrongPrefabScale"] = 1.5;
            r["bWrongPrefabFilpY"] = true;
            r["roundEffPrefab"] = n == 2 ? "" : "ring";
            r["rightRoundEffPrefab"] = "ringRight";
            r["wrongRoundEffPrefab"] = "ringWrong";
            r["upgradeEffPrefab"] = "up";
            r["wrongWayUpgradeEffPrefab"] = "upWrong";
            r["rightWayGuaJianBgEff"] = "bg" + id;
            r["addHp"] = 10 * n;
            r["addRoleAtkLevel"] = n;
        }
        t["challenge_bullet_level_db"] = {{"1", {{{"id", "1"}, {"level", 0}, {"power", 2}}}}};
        loadTables(t);
        // Both plates exist in every model, and nameSprite starts inactive, so a test that finds
        // it active knows the hero switched it on.
        auto model = [](const std::string& name) {
            return Json{
                {"name", name},
                {"children",
                 Json::array(
                     {Json{{"name", "levelNameParent"},
                           {"children", Json::array({Json{{"name", "level04"}},
                                                     Json{{"name", "jinxian"}, {"active", false}}})}},
                      Json{{"name", "nameParent"},
                           {"children", Json::array({Json{{"name", "nameSprite"}, {"active", false}}})}}})}};
        };
        for (int n = 0; n < 4; ++n) {
            templates["hero" + std::to_string(n)] = model("hero" + std::to_string(n));
            templates["demon" + std::to_string(n)] = model("demon" + std::to_string(n));
            templates["bg" + std::to_string(n)] = {{"name", "bg" + std::to_string(n)}};
        }
        for (const char* n : {"ring", "ringRight", "ringWrong", "up", "upWrong"})
            templates[n] = {{"name", n}};
        // The light starts inactive for the same reason: seen lit, it was lit by the pendant or
        // the hero, not by the template.
        templates[GameGuaJianChallenge::kPrefab] = {
            {"name", "guajian"},
            {"components", Json::array({Json{{"type", "GameGuaJianChallenge"},
                                             {"lightEffList", Json::array({Json{{"ref", "light"}}})},
                                             {"bgEffRoot", {{"ref", "bg"}}}}})},
            {"children", Json::array({Json{{"name", "light"}, {"active", false}}, Json{{"name", "bg"}}})}};
        // The player hangs under a carrier so that travel along the road and the player's own
        // local height can be checked apart. The revive box is 6 wide and 6 deep, which reaches 3
        // units to each side, and the sword is inactive until the right way starts.
        Json j = {{"name", "carrier"},
                  {"children",
                   Json::array({Json{
                       {"name", "player"},
                       {"layer", "Player"},
                       {"components", Json::array({Json{{"type", "GamePlayerChallenge"},
                                                        {"feijian", {{"ref", "player/sword"}}},
                                                        {"guaJianRoot", {{"ref", "player/gj"}}}},
                                                   Json{{"type", "BoxCollider"}, {"isTrigger", true}},
                                                   Json{{"type", "RigidBody"}, {"isKinematic", true}}})},
                       {"children",
                        Json::array({Json{{"name", "sword"},
                                          {"active", false},
                                          {"layer", "Player"},
                                          {"components",
                                           Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}},
                                                        Json{{"type", "GameFeijian"}}})}},
                                     Json{{"name", "revive"},
                                          {"layer", "Player"},
                                          {"components", Json::array({Json{{"type", "BoxCollider"},
                                                                           {"isTrigger", true},
                                                                           {"size", {6, 2, 6}}},
                                                                      Json{{"type", "GameReviveHurtBox"}}})}},
                                     Json{{"name", "gj"}, {"active", false}}})}}})}};
        carrier = engine::Prefab::instantiate(j, nullptr);
        hero = carrier->findDescendant("player")->getComponent<GamePlayerChallenge>();
        // Listening begins before the first steps, so start-up events are recorded too. A test
        // that counts from a later moment clears the record first.
        listen({MSG::GAME_OVER_CHALLENGE, MSG::GAME_RESUME_CHALLENGE, MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE,
                MSG::GAME_STAGE_COIN_CHANGE_CHALLENGE, MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE,
                MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE});
        step(3);
        // The run is marked as started only after three steps, when the level 0 model already
        // stands; the first test reads it without stepping again.
        M::bStart = true;
        M::bRunNodeLoaded = true;
    }
    std::string modelName() const { return hero->roleObject ? hero->roleObject->name() : "<none>"; }
    // Looks at direct children only, so a match deeper down, inside a model, is not counted.
    int childrenNamed(const std::string& n) const {
        int c = 0;
        for (int i = 0; i < hero->object()->childCount(); ++i) c += hero->object()->child(i)->name() == n;
        return c;
    }
    // An enemy with a trigger volume at (x, 0, z), paying no role points.
    GameObstacleHitChallenge* enemy(int hp, bool boss = false, float z = -10, float x = 0) {
        // The enemy has no parent, so its position is a world position and it does not travel with
        // the carrier. With deadLevelPoint 0 a kill cannot raise the hero's level and disturb the
        // expected hit points.
        Json j = {{"name", "enemy"},
                  {"layer", "Prop"},
                  {"position", {x, 0, z}},
                  {"components", Json::array({Json{{"type", "GameObstacleHitChallenge"},
                                                   {"initHp", hp},
                                                   {"bBigBoss", boss},
                                                   {"deadLevelPoint", 0}},
                                              Json{{"type", "BoxCollider"}, {"isTrigger", true}}})}};
        SceneObject* o = engine::Prefab::instantiate(j, nullptr);
        step(1);
        return o->getComponent<GameObstacleHitChallenge>();
    }
};

// Applying rows 1 and 2 would give 30 hit points and attack level 1 + 1 + 2 = 4. The expected 20
// and 3 show that the skipped row adds nothing.
TEST_F(ChallengeHeroTest, TheModelFollowsTheLevelReachedAndAJumpAppliesOnlyTheNewRow) {
    EXPECT_EQ(modelName(), "hero0");
    EXPECT_EQ(childrenNamed("ring"), 1);
    int hp = hero->hpNum;
    int powerBefore = hero->bulletPower;
    // 25 points: level 2 at once, skipping level 1.
    M::addRoleLevelPoint(25, nullptr, true);
    step(3);
    EXPECT_EQ(M::roleLevel, 2);
    EXPECT_EQ(hero->roleLevel, 2);
    EXPECT_EQ(hero->hpNum, hp + 20);
    EXPECT_EQ(M::roleAtkLevel, 3);  // 1 + level 2's 2
    EXPECT_EQ(modelName(), "hero2");
    EXPECT_EQ(childrenNamed("up"), 1);
    EXPECT_EQ(childrenNamed("ring"), 0);  // level 2 has no ring
    EXPECT_EQ(soundCount("10045"), 1);
    ASSERT_EQ(count(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE), 1);
    // This reads the last recorded event, so the power change has to be the latest of the listened
    // messages; another payload type would make the any_cast throw. The payload holds the power
    // from before the attack level raised it.
    EXPECT_EQ(std::any_cast<GamePlayerAddPowerData>(events.back().second).allPower, powerBefore);
    EXPECT_GT(hero->bulletPower, powerBefore);  // refreshed by the attack level, not announced
    // The upgrade effect is a passing one: it must be gone 1.6 s later, while the model stays.
    runFor(1.6);
    EXPECT_EQ(childrenNamed("up"), 0);
    // One model at a time.
    EXPECT_EQ(childrenNamed("hero0") + childrenNamed("hero2"), 1);
}

// The flag is set before the event goes out, because an immediate dispatch runs its handlers
// inside the call and they must already find the new way.
TEST_F(ChallengeHeroTest, TheWrongWayTurnsTheModelIntoTheDemonWithItsPlateAndFiveAttackLevels) {
    M::bWrongWay = true;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE);
    step(3);
    EXPECT_EQ(modelName(), "demon0");
    // Scale and turn come from row 0: wrongPrefabScale gives the 1.5, and bWrongPrefabFilpY gives
    // the half turn about y.
    EXPECT_FLOAT_EQ(hero->roleObject->localScale().x, 1.5f);
    EXPECT_NEAR(hero->roleObject->localEulerAngles().y, 180, 0.01f);
    EXPECT_EQ(M::roleAtkLevel, 5);  // 1 + 5, capped by the five attack levels
    // A level gained on the wrong way has to use that way's columns: 10 points reach level 1,
    // which brings demon1, ringWrong and upWrong rather than hero1, ring and up.
    M::addRoleLevelPoint(10, nullptr, true);
    step(3);
    EXPECT_EQ(modelName(), "demon1");
    EXPECT_TRUE(hero->roleObject->findPath("nameParent/nameSprite")->activeSelf());
    EXPECT_EQ(childrenNamed("ringWrong"), 1);
    EXPECT_EQ(childrenNamed("upWrong"), 1);
}

TEST_F(ChallengeHeroTest, TheRightWayRaisesEveryWeaponRidesTheSwordAndWearsOnePendant) {
    M::addRoleLevelPoint(20, nullptr, true);
    step(3);
    // Drops what the 20 points sent, so that the counts below belong to the right way alone.
    events.clear();
    M::bRightWay = true;
    // Taken before the event, since the lift onto the sword starts with it. The hero ends 0.5
    // above this height.
    float y = hero->object()->localPosition().y;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_RIGHT_WAY_START_CHALLENGE);
    EXPECT_TRUE(hero->bYuJianFlying);
    runFor(0.6);
    // One message for each of the six weapons, and each weapon goes up by itself to level 1.
    EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 6);
    for (int id = 1; id <= 6; ++id) EXPECT_EQ(M::getBulletLevel(id), 1) << id;
    SceneObject* sword = hero->feijian.get();
    EXPECT_TRUE(sword->activeSelf());
    EXPECT_NEAR(sword->localScale().x, 0.5f, 1e-3f);
    // The sword strikes with its own collider, and a strike takes all an enemy's hit points. While
    // it serves as a mount the collider has to be off, or riding past enemies would kill them.
    EXPECT_FALSE(sword->getComponent<engine::Collider>()->enabled());
    EXPECT_NEAR(hero->object()->localPosition().y, y + 0.5f, 1e-3f);
    SceneObject* gj = hero->guaJianRoot.get();
    ASSERT_EQ(gj->childCount(), 1);
    EXPECT_TRUE(gj->findDescendant("light")->activeSelf());  // level 2
    EXPECT_EQ(gj->findDescendant("bg")->childCount(), 1);
    // A later level renews the same pendant: its background is the new level's only.
    M::addRoleLevelPoint(20, nullptr, true);
    step(3);
    ASSERT_EQ(gj->childCount(), 1);
    SceneObject* bg = gj->findDescendant("bg");
    ASSERT_EQ(bg->childCount(), 1);
    EXPECT_EQ(bg->child(0)->name(), "bg3");
    EXPECT_EQ(childrenNamed("ringRight"), 1);
    // Resuming keeps the hero on the sword.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
    EXPECT_FALSE(M::bPause);
}

TEST_F(ChallengeHeroTest, ReviveStrikesTheKillerAndTheAreaAndComesBackWithAThirdOfTheBase) {
    // killerLeft starts from the killer's 50 hit points: a boss loses 20 and keeps 30, any other
    // enemy goes to 0. revivedHp is cut down to a whole number and sits a little under an exact
    // third, so a base of 9 gives 2, not 3, and a base of 3 is lifted to 1.
    struct Case {
        const char* name;
        bool boss;
        int baseHp, revivedHp;
        int killerLeft;
    } cases[] = {
        {"a boss loses 40 % of its full hit points", true, 20, 6, 30},
        {"an enemy loses what it has", false, 9, 2, 0},
        {"a tiny base still revives with 1", false, 3, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M::baseHpNum = c.baseHp;
        M::bPause = false;
        hero->dead = false;
        // The boss case leaves the carrier at z -16. Only from the origin do the three enemies,
        // placed at fixed world positions, fall inside the revive area again.
        carrier->setPosition(glm::vec3(0));
        // 10 against the killer's 50 makes the contact fatal, since the hero breaks only an enemy
        // with fewer hit points than its own.
        hero->hpNum = 10;
        // At z -20 the killer is far outside the revive area, so it can be struck only because the
        // hero remembers it as its killer.
        auto* killer = enemy(50, c.boss, -20);
        std::vector<GameObstacleHitChallenge*> around = {enemy(5, false, -1, 2), enemy(7, false, 1, -2),
                                                         enemy(9, false, 0, 2.2f)};
        step(2);  // the revive area meets the three, the hero itself none
        ASSERT_EQ(hero->reviveCanHurtEnemyList.size(), 3u);
        // The contact is delivered by hand, which fixes the moment of death without moving
        // anything through the physics world.
        killer->onTriggerEnter(*hero->object()->getComponent<engine::Collider>());
        ASSERT_TRUE(hero->dead);
        // Cleared in each case, so that the single resume counted at the end comes from this
        // revive and not from the case before.
        events.clear();
        KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REVIVE_CHALLENGE);
        step(2);
        EXPECT_EQ(killer->hp(), c.killerLeft);
        for (auto* e : around) EXPECT_EQ(e->hp(), 0);
        EXPECT_EQ(hero->hpNum, c.revivedHp);
        EXPECT_FALSE(hero->killObj);  // struck once
        // The return is bracketed in time: the strike has landed, but the hero is still dead after
        // 1.2 s and alive within one more second.
        runFor(1.2);
        if (c.boss) {
            // The boss stands at z -20, so the carrier comes to rest 4 units in front of it.
            EXPECT_NEAR(carrier->position().z, -16, 1e-3f);
        }
        EXPECT_TRUE(hero->dead);
        runFor(1);
        EXPECT_FALSE(hero->dead);
        EXPECT_FALSE(M::bPause);
        EXPECT_EQ(count(MSG::GAME_RESUME_CHALLENGE), 1);
        // Destroying enemies while they are inside the area must also take them off the hero's
        // list; leftovers would be struck by the next revive and spoil the size check of the next
        // case.
        for (auto* e : around) e->object()->destroyImmediate();
        killer->object()->destroyImmediate();
        step(2);
        EXPECT_TRUE(hero->reviveCanHurtEnemyList.empty());
    }
}

TEST_F(ChallengeHeroTest, CollidersUnderTheHeroStandOnTheirOwnBodiesAndMeetNoWallForIt) {
    for (const char* n : {"sword", "revive"}) {
        // The template gives neither child a RigidBody, so a body found here was added at run
        // time. It has to be kinematic, because the child follows the hero and not forces.
        auto* body = hero->object()->findChild(n)->getComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr) << n;
        EXPECT_TRUE(body->isKinematic());
    }
    // A separate wall reaching the revive area only (1.5 to the side) is no wall for the hero.
    SceneObject* w = engine::Scene::instance().createObject("wall");
    w->setLayer(engine::Layers::nameToLayer("SeparateWall"));
    auto* box = w->addComponent<engine::BoxCollider>();
    box->setTrigger(true);
    // Centred on x 2, the wall covers x 1.75 to 2.25, which lies well inside the revive box's
    // reach of 3.
    box->setSize(glm::vec3(0.5f, 2, 0.5f));
    w->setPosition(glm::vec3(2, 0, 0));
    step(2);
    EXPECT_EQ(hero->countFixMoveXDir, 0);
    EXPECT_FALSE(hero->bFixMoveXDir);
}

TEST_F(ChallengeHeroTest, CountersSendTheirEventsAndWordEffectsAlwaysSound) {
    hero->addCoin(3, glm::vec3(1, 2, 3));
    ASSERT_EQ(count(MSG::GAME_STAGE_COIN_CHANGE_CHALLENGE), 1);
    auto coin = std::any_cast<GamePlayerAddCoinData>(events.back().second);
    EXPECT_EQ(coin.allCoin, 3);
    EXPECT_EQ(coin.addNum, 3);
    // While flying, coins still go into the total, 3 + 2 = 5, but the count of messages has to
    // stay at 1.
    hero->bFlying = true;
    hero->addCoin(2, glm::vec3(0));
    EXPECT_EQ(hero->numCoin, 5);  // counted, not told
    EXPECT_EQ(count(MSG::GAME_STAGE_COIN_CHANGE_CHALLENGE), 1);
    hero->bFlying = false;
    M::addRoleLevelPoint(4, nullptr, true);
    step(2);
    EXPECT_EQ(count(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE), 1);
    // Two different ids must both sound, which gives 10016 twice; the reduce effect has a sound of
    // its own.
    for (int id : {0, 9}) hero->playAddEffect(id);
    hero->playReduceEffect(3);
    EXPECT_EQ(soundCount("10016"), 2);
    EXPECT_EQ(soundCount("10017"), 1);
    KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_HP_CHANGE_CHALLENGE, 7);
    KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE, 2);
    // Read after the dispatch on purpose: DispatchEvent only queues, so these are still the old
    // values until the next step. Both payloads are amounts to add, not new totals.
    int hp = hero->hpNum;
    int rate = hero->bulletRateLevel;
    step(2);
    EXPECT_EQ(hero->hpNum, hp + 7);
    EXPECT_EQ(hero->bulletRateLevel, rate + 2);
    // Sent with the immediate dispatch, so the pause holds on the very next line without a step.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_PAUSE_CHALLENGE);
    EXPECT_TRUE(M::bPause);
    EXPECT_FALSE(hero->canRuning());
}

}  // namespace
