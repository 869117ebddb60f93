// The challenge road on small fixture templates: the carrier's segments, its steps and hold, the
// hero's walls, death and win, enemies and projectiles.
#include <algorithm>

#include "ChallengeSceneFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/challenge/ChallengeGates.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/GamePlayerParentChallenge.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePoints.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/SharedComponents.h"

namespace {

using engine::SceneObject;

// Builds a small stage out of JSON. The order matters: stageRow loads the tables and the
// projectile templates, the test adds its segments under "seg/", startStage creates the tree, a
// few steps let the first segment load, and run lets the carrier move. Contacts are made by
// calling the trigger handlers directly, so no test has to steer objects into each other.
class ChallengeRoadTest : public ChallengeSceneFixture {
  protected:
    // All three point into the tree made by startStage. They are null before it and must not be
    // used once the stage has been destroyed.
    SceneObject* stage = nullptr;
    GamePlayerParentChallenge* carrier = nullptr;
    GamePlayerChallenge* hero = nullptr;

    void SetUp() override {
        ChallengeSceneFixture::SetUp();
        // Counts and lastEnd see just the messages listed here; a test that needs another one
        // calls listen again.
        listen({MSG::GAME_OVER_CHALLENGE, MSG::GAME_PASS_SMALL_STAGE_CHALLENGE,
                GamePlayerParentChallenge::MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE,
                GameBulletChallenge::MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE});
    }

    // Stage "1" plays the named segments with these ratios.
    void stageRow(std::vector<std::string> names, std::vector<float> ratios, Json extra = Json::object()) {
        // Starts from the full fixture tables and replaces what a test needs, so rows not
        // mentioned here keep their fixture values.
        Json t = challenge_fixture::tables();
        Json& row = t["challenge_stage_db"]["1"];
        row["smallRunNodeName"] = names;
        row["obstacleHpRatioArr"] = ratios;
        // The prefix, the segment name and ".prefab" together give the template key: "a" is looked
        // up as "seg/a.prefab".
        row["prefabPreName"] = "seg/";
        // Extra fields are merged last and therefore win over the ones set above.
        for (auto& [k, v] : extra.items()) row[k] = v;
        // Weapon 1: levels 0..3 fire 1, 1, 3 and 5 projectiles; the last level has its own model.
        Json levels = Json::array();
        int nums[] = {1, 1, 3, 5};
        for (int l = 0; l < 4; ++l)
            levels.push_back({{"id", "1"},
                              {"level", l},
                              {"prefab", l == 3 ? "shot2.prefab" : "shot.prefab"},
                              {"bLast", l == 3},
                              {"power", 2},
                              {"rate", 0.5},
                              {"range", 30},
                              {"bulletNum", nums[l]}});
        t["challenge_bullet_level_db"] = {{"1", levels}};
        // The time between volleys is the weapon level's rate times this row's rate: 0.5 x 1 = 0.5
        // s on row 1, and 0.5 x 0.5 = 0.25 s on row 2. Two rows are enough to show a level past
        // the end falling back to the last.
        t["challenge_bullet_rate_db"] = {{"1", {{"id", "1"}, {"rate", 1}}},
                                         {"2", {{"id", "2"}, {"rate", 0.5}}}};
        t["challenge_bullet_range_db"] = {{"1", {{"id", "1"}, {"range", 1}}}};
        t["challenge_bullet_power_level_db"] = {{"1", {{"id", "1"}, {"basePowerRatio", 1}}},
                                                {"2", {{"id", "2"}, {"basePowerRatio", 1.5}}}};
        loadTables(t);
        // The keys must match the prefab fields of the weapon levels. The differing object names
        // let a test tell by name which model is in the scene.
        templates["shot.prefab"] = shot("shot");
        templates["shot2.prefab"] = shot("shot2");
    }
    static Json shot(const std::string& name) {
        return {{"name", name},
                {"layer", "Bullet"},
                {"components", Json::array({Json{{"type", "GameBulletChallenge"}, {"speed", 30}}})}};
    }
    // The projectiles in flight (pooled ones are inactive).
    std::vector<GameBulletChallenge*> flying() const {
        // Searches under the carrier, so a projectile that a test creates directly in the scene is
        // not counted.
        std::vector<GameBulletChallenge*> out;
        for (auto* b : carrier->object()->getComponentsInChildren<GameBulletChallenge>(true))
            if (b->object()->activeInHierarchy()) out.push_back(b);
        return out;
    }
    // A segment: route points at the given z (local), enemies of the given hit points at z -10.
    static Json segment(std::vector<float> zs, std::vector<int> enemies = {}, bool curved = false) {
        Json kids = Json::array();
        Json refs = Json::array();
        // The route refers to its points by child name, so the name and the reference have to be
        // built from the same string. An empty list gives a segment without a route, which one
        // test uses on purpose.
        for (size_t i = 0; i < zs.size(); ++i) {
            std::string n = "p" + std::to_string(i);
            kids.push_back({{"name", n}, {"position", {0, 0, zs[i]}}});
            refs.push_back({{"ref", n}});
        }
        // All enemies of a segment stand on the same spot; tests tell them apart by order, not by
        // place.
        for (size_t i = 0; i < enemies.size(); ++i)
            kids.push_back({{"name", "e" + std::to_string(i)},
                            {"layer", "Prop"},
                            {"position", {0, 0, -10}},
                            {"components", Json::array({Json{{"type", "GameObstacleHitChallenge"},
                                                             {"initHp", enemies[i]}}})}});
        return {{"name", "segment"},
                {"components",
                 Json::array({Json{{"type", "GamePoints"}, {"pointNodes", refs}, {"bCurved", curved}}})},
                {"children", kids}};
    }
    // The stage: carrier, hero "player" under it, the segments' root.
    void startStage(int heroHp = 20, float speed = 10) {
        // Has to be set before the tree is created, because the hero takes its starting hit points
        // from it: startStage(30) gives a hero with 30.
        mgrChallengeGame::baseHpNum = heroHp;
        // The references resolve by name within this tree. The child "editorOnly" stands for
        // content left in the template, which must be gone once the route is built.
        Json j = {{"name", "carrier"},
                  {"components", Json::array({Json{{"type", "GamePlayerParentChallenge"},
                                                   {"playerRef", {{"ref", "player"}}},
                                                   {"posNodeRoot", {{"ref", "posNodeRoot"}}},
                                                   {"speedForward", speed}}})},
                  {"children",
                   Json::array({Json{{"name", "player"},
                                     {"layer", "Player"},
                                     {"components", Json::array({Json{{"type", "GamePlayerChallenge"}}})}},
                                Json{{"name", "posNodeRoot"},
                                     {"children", Json::array({Json{{"name", "editorOnly"}}})}}})}};
        stage = engine::Prefab::instantiate(j, nullptr);
        ASSERT_NE(stage, nullptr);
        carrier = stage->getComponent<GamePlayerParentChallenge>();
        hero = stage->findDescendant("player")->getComponent<GamePlayerChallenge>();
    }
    void run() {
        mgrChallengeGame::bStart = true;
        mgrChallengeGame::bPause = false;
    }
    // The one string serves as object name and as layer. The optional tag matters where the layer
    // alone does not decide, as with the deadly wall.
    SceneObject* wall(const char* layer, const char* tag = nullptr) {
        SceneObject* w = engine::Scene::instance().createObject(layer);
        w->setLayer(engine::Layers::nameToLayer(layer));
        if (tag) w->setTag(tag);
        w->addComponent<engine::BoxCollider>();
        return w;
    }
    // Dereferences at once, so the object needs a collider. The hero's template has none, which is
    // why tests that pass the hero to a handler add one first.
    static engine::Collider& col(SceneObject* o) { return *o->getComponent<engine::Collider>(); }
    // Uses a frame time chosen by the caller, so that distances can be worked out exactly; the
    // fixture's own step runs at 60 frames a second.
    void stepDt(int frames, double dt) {
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(dt);
    }
    GameEndData lastEnd() const {
        // Walks from the newest message back, so after several ends the latest counts. With none
        // recorded the result is a default value, which is why callers check the count first.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == MSG::GAME_OVER_CHALLENGE) return std::any_cast<GameEndData>(it->second);
        return {};
    }
};

TEST_F(ChallengeRoadTest, SegmentOrderKeepsTheEndsAndShufflesTheMiddle) {
    // The middle is shuffled, so one call proves little. Twenty calls check the fixed ends, and
    // sorting the middle makes every permutation acceptable while a lost or doubled index still
    // fails.
    for (int k = 0; k < 20; ++k) {
        std::vector<int> o = GamePlayerParentChallenge::segmentOrder(5);
        ASSERT_EQ(o.size(), 5u);
        EXPECT_EQ(o.front(), 0);
        EXPECT_EQ(o.back(), 4);
        std::vector<int> mid(o.begin() + 1, o.end() - 1);
        std::sort(mid.begin(), mid.end());
        EXPECT_EQ(mid, (std::vector<int>{1, 2, 3}));
    }
    EXPECT_EQ(GamePlayerParentChallenge::segmentOrder(2), (std::vector<int>{0, 1}));
    // A single segment fills both the first and the last place, so index 0 comes back twice and
    // the road has two segments, not one.
    EXPECT_EQ(GamePlayerParentChallenge::segmentOrder(1), (std::vector<int>{0, 0}));
}

TEST_F(ChallengeRoadTest, SegmentsStandInLoadOrderAndTheirEnemiesScaleByPosition) {
    // With three names the middle holds a single index, so the order is fixed and the ratios can
    // be checked by place: 40 x 1, 40 x 1.5 and 40 x 2 give 40, 60 and 80.
    stageRow({"a", "b", "c"}, {1, 1.5f, 2});
    templates["seg/a.prefab"] = segment({0, -50}, {40});
    templates["seg/b.prefab"] = segment({-60, -110}, {40});
    templates["seg/c.prefab"] = segment({-120}, {40});
    startStage();
    step(2);
    // The template's own children left the route.
    EXPECT_EQ(stage->findDescendant("posNodeRoot")->childCount(), 1);
    step(8);
    ASSERT_TRUE(mgrChallengeGame::bRunNodeLoaded);
    EXPECT_EQ(count(GamePlayerParentChallenge::MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE), 1);
    // The start loads the first segment only. The others follow one at a time, when the small
    // stage number has gone up and the pass message arrives, so the number is set before the
    // message is sent.
    for (int pos = 2; pos <= 3; ++pos) {
        mgrChallengeGame::smallStageId = pos;
        KVEventDispatcher::DispatchEvent(MSG::GAME_PASS_SMALL_STAGE_CHALLENGE);
        step(10);
    }
    ASSERT_EQ(carrier->runNodeListForOrder.size(), 3u);
    int expectHp[] = {40, 60, 80};
    for (int k = 0; k < 3; ++k) {
        SceneObject* seg = carrier->runNodeListForOrder[k].get();
        // Segments stand 119.9 apart whatever their routes measure, here at 0, -119.9 and -239.8.
        // The route then holds the points of all three: 2 + 2 + 1 = 5.
        EXPECT_NEAR(seg->position().z, -119.9f * k, 1e-3f);
        auto enemies = seg->getComponentsInChildren<GameObstacleHitChallenge>();
        ASSERT_EQ(enemies.size(), 1u);
        EXPECT_EQ(enemies[0]->hp(), expectHp[k]) << k;
        EXPECT_EQ(enemies[0]->getOriHp(), expectHp[k]);
    }
    EXPECT_EQ(carrier->routNodes.size(), 5u);
}

TEST_F(ChallengeRoadTest, AStepIsSpeedTimesCurveTimesGoldenImmortal) {
    // At speed 10 a frame of 0.02 s covers 0.2. The curved segment brings it to 0.24, a factor of
    // 1.2, and golden immortal doubles that to 0.48.
    stageRow({"a"}, {1});
    templates["seg/a.prefab"] = segment({0, -100}, {}, true);
    startStage(20, 10);
    step(10);
    run();
    struct Case {
        bool jinXian;
        float step;
    } cases[] = {{false, 0.24f}, {true, 0.48f}};
    for (const auto& c : cases) {
        hero->bJinXian = c.jinXian;
        // The road runs towards negative z, so the old position minus the new one is the distance
        // covered.
        float z = carrier->object()->position().z;
        stepDt(1, 0.02);
        EXPECT_NEAR(z - carrier->object()->position().z, c.step, 1e-4f) << c.jinXian;
    }
    // A stop wall holds the carrier until it lets go.
    SceneObject* stop = wall("StopForwardWall");
    hero->onTriggerEnter(col(stop));
    float z = carrier->object()->position().z;
    stepDt(5, 0.02);
    // Compared exactly, since a held carrier must not move at all, not merely slowly.
    EXPECT_EQ(carrier->object()->position().z, z);
    hero->onTriggerExit(col(stop));
    stepDt(1, 0.02);
    EXPECT_LT(carrier->object()->position().z, z);
    // A paused run does not move.
    mgrChallengeGame::bPause = true;
    z = carrier->object()->position().z;
    stepDt(3, 0.02);
    EXPECT_EQ(carrier->object()->position().z, z);
}

TEST_F(ChallengeRoadTest, AMissingSegmentOrARoutelessOneEndsTheRunAsALossWithoutRevive) {
    for (bool routeless : {false, true}) {
        events.clear();
        errors.clear();
        stageRow({"a", "b"}, {1});
        // Clearing after stageRow also removes the projectile templates it added and the segment
        // of the previous round. The first round then finds no template at all, the second finds
        // "a" without any route points.
        templates.clear();
        if (routeless) templates["seg/a.prefab"] = segment({});
        startStage();
        step(5);
        // Two segments are named, yet the failure has to end the run once.
        ASSERT_EQ(count(MSG::GAME_OVER_CHALLENGE), 1) << routeless;
        GameEndData end = lastEnd();
        EXPECT_FALSE(end.bWin);
        EXPECT_TRUE(end.bNoRevive);
        EXPECT_FALSE(errors.empty());
        // SetUp runs once for both rounds, so the stage and the static state are cleared by hand.
        // Otherwise the second round would begin with the first one's carrier and its ended run.
        stage->destroyImmediate();
        mgrChallengeGame::resetForTests();
    }
}

TEST_F(ChallengeRoadTest, HeroWallsPassWallsSteeringDeathAndWin) {
    stageRow({"a", "b"}, {1});
    templates["seg/a.prefab"] = segment({0, -100});
    templates["seg/b.prefab"] = segment({-120, -220});
    startStage();
    step(10);
    run();
    // A pass wall counts once however often it is touched.
    SceneObject* pass = wall("challengePassWall");
    hero->onTriggerEnter(col(pass));
    hero->onTriggerEnter(col(pass));
    // The pass message is queued and arrives with the next frame. The game over message further
    // down is already counted without a step.
    step(1);
    EXPECT_EQ(mgrChallengeGame::smallStageId, 2);
    EXPECT_EQ(count(MSG::GAME_PASS_SMALL_STAGE_CHALLENGE), 1);
    EXPECT_FALSE(hero->canRuning());  // the next segment is loading
    step(10);
    EXPECT_EQ(carrier->runNodeListForOrder.size(), 2u);
    // Exits without enters leave the counters at 0.
    SceneObject* sep = wall("SeparateWall");
    hero->onTriggerExit(col(sep));
    EXPECT_EQ(hero->countFixMoveXDir, 0);
    // Steering: 1.2 times the ask within the road, or within the side of a separate wall.
    struct Case {
        bool inWall;
        float ask;
        float x;
    } cases[] = {{false, 1, 1.2f}, {false, 5, 2.2f}, {false, -5, -2.2f}, {true, 0.1f, 0.5f}, {true, 3, 2.2f}};
    // The target is 1.2 times the ask, measured from the middle of the road and not from the hero:
    // 1 gives 1.2, and 5 gives 6, cut to 2.2. Beside a separate wall the range shrinks to the
    // hero's own side, so 0.1 gives 0.12 and is raised to 0.5.
    for (const auto& c : cases) {
        // Starting right of the middle decides which side of the separate wall the hero is held
        // on.
        hero->object()->setLocalPosition(glm::vec3(0.3f, 0, 0));
        if (c.inWall) hero->onTriggerEnter(col(sep));
        hero->movePos(c.ask);
        step(12);
        EXPECT_NEAR(hero->object()->localPosition().x, c.x, 1e-3f) << c.ask;
        // Balances the enter above, so the next case does not start with a wall still counted.
        if (c.inWall) hero->onTriggerExit(col(sep));
    }
    // One death: the second contact does nothing.
    hero->numCoin = 7;
    // The wall shares the enemies' layer but has no enemy component, so the death must come from
    // the hero's own handling of the contact.
    SceneObject* deadly = wall("Prop", "WallDead");
    hero->onTriggerEnter(col(deadly));
    hero->onTriggerEnter(col(deadly));
    ASSERT_EQ(count(MSG::GAME_OVER_CHALLENGE), 1);
    GameEndData end = lastEnd();
    EXPECT_TRUE(end.bCollision);
    EXPECT_EQ(end.gotCoin, 7);
    EXPECT_TRUE(mgrChallengeGame::bPause);
}

TEST_F(ChallengeRoadTest, TheRunMovesAgainWhenTheLastPausingDialogCloses) {
    stageRow({"a"}, {1});
    templates["seg/a.prefab"] = segment({0, -100});
    startStage();
    step(10);
    run();
    ASSERT_TRUE(hero->canRuning());
    // Two picks (or a pick and the way choice) over the run, closing in either order.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_PAUSE_CHALLENGE);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_PAUSE_CHALLENGE);
    // Pauses are counted: two pauses and one resume leave one holder, so the run stays still until
    // the second resume.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
    EXPECT_TRUE(mgrChallengeGame::bPause);
    EXPECT_FALSE(hero->canRuning());
    KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
    EXPECT_FALSE(mgrChallengeGame::bPause);
    EXPECT_TRUE(hero->canRuning());
    // A resume nobody holds leaves a later pause in place.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
    // If the spare resume had taken the count below zero, this pause would just bring it back to
    // zero and the run would keep moving.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_PAUSE_CHALLENGE);
    EXPECT_TRUE(mgrChallengeGame::bPause);
}

TEST_F(ChallengeRoadTest, TheBigBossWinsTheStageOneSecondLater) {
    stageRow({"a"}, {1});
    templates["seg/a.prefab"] = segment({0, -100});
    startStage();
    step(10);
    run();
    hero->numCoin = 4;
    KVEventDispatcher::DispatchEvent(MSG::GAME_PASS_BIG_STAGE_CHALLENGE);
    step(2);
    EXPECT_TRUE(hero->bEnd);
    EXPECT_FALSE(hero->canRuning());
    // The coins are settled when the boss falls, so a change during the wait must not reach the
    // result, which still reports 4.
    hero->numCoin = 9;
    // With the 2 frames before, this makes 52 frames, about 0.87 s and short of the second. The
    // next 15 bring it to 67, about 1.12 s, and the win has been sent by then.
    step(50);
    EXPECT_EQ(count(MSG::GAME_OVER_CHALLENGE), 0);
    step(15);
    ASSERT_EQ(count(MSG::GAME_OVER_CHALLENGE), 1);
    EXPECT_TRUE(lastEnd().bWin);
    EXPECT_EQ(lastEnd().gotCoin, 4);
}

TEST_F(ChallengeRoadTest, EnemiesBreakUnderAStrongerHeroAndKillAWeakerOne) {
    stageRow({"a"}, {1}, {{"hitInitAddScore", 5}});
    templates["seg/a.prefab"] = segment({0, -100}, {10});
    startStage(30);
    step(10);
    run();
    mgrChallengeGame::recoverHp = 2;
    auto* enemy = carrier->runNodeListForOrder[0]->getComponentsInChildren<GameObstacleHitChallenge>()[0];
    EXPECT_EQ(enemy->hp(), 15);  // template 10 + the stage's 5
    listen({GameObstacleHitChallenge::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE});
    hero->object()->addComponent<engine::BoxCollider>();
    enemy->onTriggerEnter(col(hero->object()));
    // Breaking an enemy costs its hit points and then pays recoverHp back: 30 - 15 + 2 = 17.
    EXPECT_EQ(hero->hpNum, 30 - 15 + 2);
    EXPECT_EQ(enemy->hp(), 0);
    EXPECT_EQ(count(GameObstacleHitChallenge::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE), 1);
    // A dead enemy ignores contacts.
    enemy->onTriggerEnter(col(hero->object()));
    EXPECT_EQ(count(GameObstacleHitChallenge::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE), 1);

    // Hit points at or above the hero's kill it.
    SceneObject* big = engine::Scene::instance().createObject("big");
    big->setLayer(engine::Layers::nameToLayer("Prop"));
    // This enemy belongs to no segment, so no place ratio applies, yet the stage's 5 is still
    // added once it has started: 12 + 5 = 17.
    auto* boss = big->addComponent<GameObstacleHitChallenge>();
    boss->initHp = 12;
    step(1);
    EXPECT_EQ(boss->hp(), 17);
    // Equal hit points are the edge case: 17 against 17 kills the hero, so breaking an enemy takes
    // strictly more.
    hero->hpNum = 17;
    boss->onTriggerEnter(col(hero->object()));
    EXPECT_TRUE(hero->dead);
    EXPECT_EQ(hero->killObj.get(), boss);
    EXPECT_EQ(count(MSG::GAME_OVER_CHALLENGE), 1);
}

TEST_F(ChallengeRoadTest, AProjectileEndsOnceAndOnlyASwordTellsTheHero) {
    // The count is not cleared between the rounds. It stays 0 after id 0 and reaches 1 after id 5,
    // although doDead is called twice in each round.
    for (int id : {0, 5}) {
        SceneObject* o = engine::Scene::instance().createObject("shot");
        o->setLayer(engine::Layers::nameToLayer("Bullet"));
        auto* b = o->addComponent<GameBulletChallenge>();
        b->bulletId = id;
        b->power = 3;
        step(1);
        b->doDead();
        b->doDead();
        step(1);
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(count(GameBulletChallenge::MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE), id == 5 ? 1 : 0);
        EXPECT_EQ(b->poolKey(), "BulletChallenge" + std::to_string(id));
    }
    // A projectile that hits an enemy is pooled at once; the enemy loses its power.
    SceneObject* e = engine::Scene::instance().createObject("enemy");
    auto* enemy = e->addComponent<GameObstacleHitChallenge>();
    enemy->initHp = 10;
    SceneObject* o = engine::Scene::instance().createObject("shot2");
    o->setLayer(engine::Layers::nameToLayer("Bullet"));
    o->addComponent<engine::BoxCollider>();
    auto* b = o->addComponent<GameBulletChallenge>();
    b->power = 4;
    step(1);
    // The enemy's handler does both halves of the hit: it takes the power from its hit points, 10
    // - 4 = 6, and ends the projectile.
    enemy->onTriggerEnter(col(o));
    EXPECT_EQ(enemy->hp(), 6);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(ChallengeRoadTest, TheVolleyFiresItsFanWithPowerFromAttackLevelAndPowerItem) {
    stageRow({"a"}, {1});
    templates["seg/a.prefab"] = segment({0, -100});
    mgrChallengeGame::baseAtkNum = 5;
    startStage();
    step(10);
    run();
    mgrChallengeGame::bulletLevelDict[1] = 1;
    // The ten frames before run count as well: 30 frames make 0.5 s, the interval of weapon level
    // 1 on rate row 1.
    step(20);  // the first volley comes once the interval has passed since the start
    auto shots = flying();
    ASSERT_EQ(shots.size(), 1u);
    // A(level 1) = 2 in the fixture, atk 5, P(item 12 = 1 for a fresh run) = 1, power 2: 20.
    EXPECT_EQ(shots[0]->power, 20);
    EXPECT_EQ(shots[0]->poolKey(), "BulletChallenge0");
    EXPECT_NEAR(shots[0]->range, 30, 1e-4f);
    // Not due again before the interval (0.5 x rate row 1).
    step(20);
    EXPECT_EQ(flying().size(), 1u);
    // Level 2 of weapon 1: three a volley.
    mgrChallengeGame::bulletLevelDict[1] = 2;
    // The message carries the weapon's id, and the hero takes its volley size from the new level
    // row after it arrives. Changing the dictionary alone does not update bulletNum.
    KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, 1);
    step(12);
    EXPECT_EQ(hero->bulletNum, 3);
    // More than twelve fire twelve (the delayed ones show 0.04 s later).
    hero->bPauseShoot = true;
    // Seventy frames are about 1.17 s, longer than the one second a projectile flies, so the air
    // is empty before the large volley is counted.
    step(70);
    EXPECT_TRUE(flying().empty());
    hero->bPauseShoot = false;
    hero->bulletNum = 20;
    // Four frames are about 0.07 s, enough for the delayed projectiles to appear and too short for
    // another volley.
    step(4);
    EXPECT_EQ(flying().size(), 12u);
}

TEST_F(ChallengeRoadTest, TheLastLevelDropsThePooledModelAndTablesReadClamped) {
    stageRow({"a"}, {1});
    templates["seg/a.prefab"] = segment({0, -100});
    startStage();
    step(10);
    run();
    mgrChallengeGame::bulletLevelDict[1] = 1;
    step(20);
    ASSERT_EQ(flying().size(), 1u);
    // Puts a projectile with the old model into the pool. The pool key holds the bullet id and not
    // the model, so unless the pool is emptied at the last level, the old model would be handed
    // out again.
    flying()[0]->doDead();
    mgrChallengeGame::bulletLevelDict[1] = 3;
    KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, 1);
    step(3);
    EXPECT_FALSE(hero->bPauseShoot);
    EXPECT_EQ(hero->bulletNum, 5);
    EXPECT_EQ(engine::Scene::instance().find("shot", true), nullptr);  // dropped from the pool, not kept
    // A little over one interval, so a volley with the new model has been fired.
    step(31);
    EXPECT_NE(engine::Scene::instance().find("shot2"), nullptr);
    // A level past the weapon's table reads its last row; a rate level past its table its last.
    mgrChallengeGame::bulletLevelDict[1] = 9;
    // Weapon 1 has levels 0 to 3, so level 9 reads the row of level 3, the one marked as last.
    EXPECT_TRUE(ChallengeWeapons::levelRow(1)->bLast);
    hero->bulletRateLevel = 7;
    EXPECT_NEAR(hero->getShootInterval(), 0.25f, 1e-5f);
    // Item "12" past the power table takes its last row.
    setAmount("12", 5);
    EXPECT_NEAR(ChallengeWeapons::powerRatio(), 1.5f, 1e-5f);
}

TEST_F(ChallengeRoadTest, ItemChangeMovesOnlyTheNumbersItsItemFeeds) {
    stageRow({"a"}, {1});
    templates["seg/a.prefab"] = segment({0, -100});
    startStage(20);
    step(10);
    run();
    // Moved off the base of 20 so that an unwanted recalculation would show as a jump back.
    hero->hpNum = 7;
    int power = hero->bulletPower;
    setAmount("4", 3);  // an item no formula reads
    step(1);
    EXPECT_EQ(hero->hpNum, 7);
    EXPECT_EQ(hero->bulletPower, power);
    // Amount 2 selects the second power row, so the ratio goes from 1 to 1.5 and the bullet power
    // rises with it.
    setAmount("12", 2);  // power level: power moves, hit points stay
    step(1);
    EXPECT_EQ(hero->hpNum, 7);
    EXPECT_GT(hero->bulletPower, power);
    setAmount("40", 1);  // blessings: all reset from the base numbers
    step(1);
    EXPECT_EQ(hero->hpNum, mgrChallengeGame::getBaseHpNum());
}

TEST_F(ChallengeRoadTest, GatesActByClassWayAndColourOnceEachWithTheDebounce) {
    stageRow({"a"}, {1});
    templates["seg/a.prefab"] = segment({0, -100});
    startStage();
    step(10);
    run();
    hero->object()->addComponent<engine::BoxCollider>();
    step(31);
    // A blue gate raises the level and any other lowers it, and the wrong way swaps the two. The
    // effect number tells the hero what happened: 3 or -2 for range, 1 or -1 for rate.
    struct Case {
        bool rate;
        bool blue;
        bool wrongWay;
        int delta;
        int effect;
    } cases[] = {{false, true, false, 1, 3},    {false, true, true, -1, -2}, {false, false, true, 1, 3},
                 {false, false, false, -1, -2}, {true, true, false, 1, 1},   {true, true, true, -1, -1}};
    for (const auto& c : cases) {
        mgrChallengeGame::bWrongWay = c.wrongWay;
        SceneObject* g = engine::Scene::instance().createObject("gate");
        GamePropLevelChallenge* gate =
            c.rate ? static_cast<GamePropLevelChallenge*>(g->addComponent<GamePropBulletRateChallenge>())
                   : g->addComponent<GamePropBulletRangeChallenge>();
        gate->bAdd = c.blue;
        step(1);
        // A reference into the hero, so the later comparison reads the level as the contact left
        // it.
        int& level = c.rate ? hero->bulletRateLevel : hero->bulletRangeLevel;
        int before = level;
        gate->onTriggerEnter(col(hero->object()));
        EXPECT_EQ(level - before, c.delta) << c.rate << c.blue << c.wrongWay;
        EXPECT_EQ(hero->lastWordEffect, c.effect);
        // A gate that has acted is used up: it is hidden and no longer asks for visibility checks,
        // which could show it again.
        EXPECT_FALSE(g->activeSelf());
        EXPECT_FALSE(gate->needCheckVisible());
        step(31);  // past the debounce
    }
    mgrChallengeGame::bWrongWay = false;
    // Two attack gates 0.3 s apart: only the first acts; a coin pad right after still pays.
    SceneObject* a1 = engine::Scene::instance().createObject("atk1");
    SceneObject* a2 = engine::Scene::instance().createObject("atk2");
    SceneObject* pad = engine::Scene::instance().createObject("coins");
    auto* g1 = a1->addComponent<GamePropAtkChallenge>();
    auto* g2 = a2->addComponent<GamePropAtkChallenge>();
    auto* coin = pad->addComponent<GamePropCoinChallenge>();
    coin->addCoin = 6;
    step(1);
    int atk = mgrChallengeGame::roleAtkLevel;
    g1->onTriggerEnter(col(hero->object()));
    // Eighteen frames are 0.3 s, inside the debounce that the 31-frame waits outlast. The refused
    // gate is not used up and stays visible, and the coin pad is not held back by the debounce at
    // all.
    step(18);
    g2->onTriggerEnter(col(hero->object()));
    coin->onTriggerEnter(col(hero->object()));
    EXPECT_EQ(mgrChallengeGame::roleAtkLevel, atk + 1);
    EXPECT_TRUE(a2->activeSelf());
    EXPECT_TRUE(g2->needCheckVisible());
    EXPECT_EQ(hero->numCoin, 6);
    // Contacts by anything but the hero do nothing.
    SceneObject* box = wall("Player");
    // Waits out the debounce, so the refusal that follows can only come from the box not being the
    // hero. Being on the Player layer is not enough.
    step(31);
    g2->onTriggerEnter(col(box));
    EXPECT_TRUE(a2->activeSelf());
    // The golden-immortal gate shows only on the right way.
    SceneObject* jx = engine::Scene::instance().createObject("jinxian");
    auto* gold = jx->addComponent<GamePropJinXianChallenge>();
    step(1);
    gold->testUpdate(true);
    EXPECT_FALSE(jx->activeSelf());
}

}  // namespace
