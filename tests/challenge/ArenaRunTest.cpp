// The arena run on a small stage: rows on the game clock up to the hidden boss, bands, weapon
// carriers, balls and their rewards, the boss's end, way gates, the hero's steering and volley.
#include "app/EngineSetup.h"
#include "app/Window.h"
#include "challenge/ArenaFixture.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/vedidov/MoveControllerChallengeVedIdov.h"
#include "modes/vedidov/VedIdovWeapons.h"

namespace {

using engine::SceneObject;
using M = mgrChallengeVedIdovGame;
using Ball = GameObstacleHitChallengeVedIdov;

struct ArenaRun : ArenaFixture {};

TEST_F(ArenaRun, TheCarriersStartResetsTheRunWeaponOneIncludedAndNothingMovesBeforeTheStart) {
    M::bStart = true;  // left over from the last run
    M::gotScore = 40;
    M::addBulletLevel(4, true);
    placeStage(false);
    EXPECT_EQ(M::gotScore, 0);
    // The host's silent weapon-1 level goes with the components' start, as the last run's levels.
    EXPECT_EQ(M::getBulletLevel(1), 0);
    EXPECT_EQ(M::getBulletLevel(4), 0);
    EXPECT_FALSE(hero->canRuning());
    runFor(4);
    EXPECT_TRUE(spawner->trapBallList.empty());
    start();
    EXPECT_TRUE(hero->canRuning());
    size_t n = balls().size();
    EXPECT_TRUE(n == 3 || n == 1) << n;  // a row of group 1 or 2 at once
}

TEST_F(ArenaRun, RowsComeAtOnceAndEveryThreeSecondsUntilTheHiddenBoss) {
    placeStage(false);
    spawner->maxGroupId = 1;  // group "1": three rows, then a new group "1"
    start();
    EXPECT_EQ(M::curGroupGenedTrapRows, 1);
    EXPECT_EQ(M::genedTotalTrapRows, 1);
    // Three lanes of [0, 1, 2, 0, 1] in the first band: 1..10 each.
    auto first = balls();
    ASSERT_EQ(first.size(), 3u);
    for (auto* b : first) {
        EXPECT_GE(b->hp(), 1);
        EXPECT_LE(b->hp(), 10);
    }
    runFor(2.9);
    EXPECT_EQ(M::genedTotalTrapRows, 1);
    runFor(0.2);
    EXPECT_EQ(M::genedTotalTrapRows, 2);
    runFor(6);  // rows 3, then the group ends and the next group's first row comes in the same tick
    EXPECT_EQ(M::genedTotalTrapRows, 4);
    EXPECT_EQ(M::genedTotalGroupCount, 1);
    EXPECT_EQ(M::curGroupGenedTrapRows, 1);
    // Four more groups end: at the tick after the fifth the boss loads, hidden, and no row comes.
    while (M::genedTotalGroupCount < 5) runFor(3);
    EXPECT_TRUE(spawner->bShowBoss);
    int rows = M::genedTotalTrapRows;
    EXPECT_EQ(M::curBossScore, 10);
    step(2);
    ASSERT_NE(boss(), nullptr);
    EXPECT_FALSE(boss()->object()->activeSelf());
    EXPECT_EQ(boss()->hp(), 150);
    EXPECT_EQ(count(BASE_MSG::MSG_MAO_SHAN_GEN_BOSS_CHALLENGE), 0);
    runFor(5.1);
    EXPECT_TRUE(boss()->object()->activeSelf());
    ASSERT_EQ(count(BASE_MSG::MSG_MAO_SHAN_GEN_BOSS_CHALLENGE), 1);
    EXPECT_EQ(std::any_cast<int>(events.back().second), 150);
    runFor(9);
    EXPECT_EQ(M::genedTotalTrapRows, rows);
    // Killing it: its score in points and score, the pick opens; its close steps the cycle and rows resume.
    boss()->doHurt(40, boss()->object()->position(), nullptr);
    step();
    EXPECT_EQ(std::any_cast<int>(events.back().second), 110);
    int score = M::gotScore;
    boss()->doHurt(200, boss()->object()->position(), nullptr);
    EXPECT_EQ(M::gotScore, score + 10);
    EXPECT_EQ(picksOpened, 1);
    EXPECT_TRUE(M::bPause);
    pickClose();
    step();
    EXPECT_FALSE(spawner->bShowBoss);
    EXPECT_EQ(M::bossIdx, 1);
    EXPECT_EQ(M::curBossScore, 30);
    runFor(3.1);
    EXPECT_EQ(M::genedTotalTrapRows, rows + 1);
    // The next cycle's first band: 100..120.
    for (auto* b : balls()) {
        if (b->object()->position().z > -80) continue;
        EXPECT_GE(b->hp(), 100);
        EXPECT_LE(b->hp(), 120);
    }
}

TEST_F(ArenaRun, BandsOfTheWorkedCycles) {
    placeStage(false);
    struct Case {
        int cur, last;
        int lo[5], hi[5];
    } cases[] = {{0, 0, {1, 10, 31, 51, 71}, {10, 30, 50, 70, 100}},
                 {30, 10, {100, 120, 162, 202, 242}, {120, 160, 200, 240, 300}},
                 {60, 30, {300, 330, 393, 453, 513}, {330, 390, 450, 510, 600}},
                 {100, 60, {600, 640, 724, 804, 884}, {640, 720, 800, 880, 1000}}};
    for (const auto& c : cases) {
        M::curBossScore = c.cur;
        M::lastBossScore = c.last;
        for (int k = 0; k < 5; ++k) {
            auto b = spawner->band(k);
            EXPECT_EQ(b.lo, c.lo[k]) << c.cur << " group " << k;
            EXPECT_EQ(b.hi, c.hi[k]) << c.cur << " group " << k;
        }
    }
}

TEST_F(ArenaRun, WeaponCarriersComeOncePerThirtyFiveAndItemFiftyOneKeepsTheirBand) {
    // One lane a row: ball n is row n.
    placeStage(false);
    spawner->maxGroupId = 2;
    Json t = arena_fixture::tables();
    Json g = Json::array();
    for (int r = 0; r <= 120; ++r) g.push_back({{"id", "2"}, {"idx", r}, {"trapConfigArr", {1}}});
    t["challenge_mao_shan_trap_config_db"] = {{"2", g}};
    loadTables(t);
    setAmount("51", 1);
    spawner->curSmallGroupId = 2;
    M::curGroupGenedTrapRows = 0;
    std::vector<int> carriers;
    std::vector<int> hps;
    for (int n = 1; n <= 110; ++n) {
        spawner->genTrap();
        auto* b = spawner->trapBallList.back()->getComponent<Ball>();
        if (b->bWeapon) {
            carriers.push_back(n);
            hps.push_back(b->hp());
        }
    }
    // At most one a stretch of 35; after one, the chances stay shut until the stretch's end clears them.
    ASSERT_FALSE(carriers.empty());
    for (size_t i = 1; i < carriers.size(); ++i) {
        int a = (carriers[i - 1] - 1) / 35, b = (carriers[i] - 1) / 35;
        EXPECT_NE(a, b) << carriers[i - 1] << " and " << carriers[i];
    }
    for (int c : carriers) EXPECT_NE(c, 70) << "ball 70 only clears the count";
    EXPECT_EQ(amount("51"), 0);
    EXPECT_LE(hps[0], 10);  // the first kept its band
}

TEST_F(ArenaRun, ThirtyFiveSeventySeventyOneWithoutChance) {
    placeStage(false);
    // The rule at the stretch ends, set up through the counters.
    M::totalGenedTrapBall = 34;
    M::weaponShowCount = 0;
    spawner->curSmallGroupId = 2;
    M::curGroupGenedTrapRows = 0;
    setAmount("51", 0);
    spawner->genTrap();  // ball 35: a carrier (none by chance since the count was cleared)
    auto* b35 = spawner->trapBallList.back()->getComponent<Ball>();
    EXPECT_TRUE(b35->bWeapon);
    EXPECT_EQ(M::weaponShowCount, 1);
    M::totalGenedTrapBall = 69;
    M::curGroupGenedTrapRows = 0;
    spawner->genTrap();  // ball 70 clears the count and is ordinary
    EXPECT_FALSE(spawner->trapBallList.back()->getComponent<Ball>()->bWeapon);
    EXPECT_EQ(M::weaponShowCount, 0);
}

TEST_F(ArenaRun, AMissingGroupEndsWithoutALoop) {
    placeStage(false);
    spawner->maxGroupId = 9;  // groups 3..9 have no rows
    start();
    for (int i = 0; i < 20; ++i) runFor(3);
    // Every tick ends at most one group: no call spins.
    EXPECT_LE(M::genedTotalGroupCount, 21);
}

TEST_F(ArenaRun, ABallPaysItsSkillAPointAndAScoreOnce) {
    placeStage();
    Ball* b = makeBall(5);
    ASSERT_GT(b->propId, 0);
    int type = db::get_challenge_mao_shan_prop_skill_db(b->propId)->type;
    int points = M::roleLevelPoint, score = M::gotScore;
    engine::WeakRef<SceneObject> ref(b->object());
    b->onTriggerEnter(col(bulletOf(7)));
    EXPECT_EQ(b->hp(), 0);
    b->onTriggerEnter(col(bulletOf(7)));
    EXPECT_EQ(M::gotScore, score + 1);
    EXPECT_EQ(M::roleLevelPoint - points, 1 + (type == 6 ? 5 : 0));
    EXPECT_FALSE(b->object()->activeSelf());
    runFor(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(ArenaRun, ACarrierGrantsTheSquadItShowsAndABallOfARowlessTypeCarriesNothing) {
    placeStage();
    Ball* carrier = makeBall(3, false, true);
    int shown = carrier->weaponId;
    ASSERT_TRUE(shown == 1 || shown == 2);
    M::weaponId = 0;  // the squad's time ran out meanwhile
    int level = M::getBulletLevel(1);
    carrier->doHurt(3, glm::vec3(0), nullptr);
    EXPECT_EQ(M::weaponId, shown);
    step();
    ASSERT_EQ(count(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE), 1);
    for (const auto& e : events)
        if (e.first == BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE) {
            EXPECT_FALSE(std::any_cast<bool>(e.second));
        }
    EXPECT_EQ(M::getBulletLevel(1), level);

    // Type 2 has no row with weight: a ball of that type carries nothing.
    Json t = arena_fixture::tables();
    t["challenge_mao_shan_prop_skill_db"].erase("3");
    loadTables(t);
    Ball* b = makeBall(2);
    b->propTypeWeightList = {0, 10, 0, 0, 0, 0};
    b->genProp();
    EXPECT_EQ(b->propType, 2);
    EXPECT_EQ(b->propId, 0);
}

TEST_F(ArenaRun, PropNodesHitByKindAndTheHurtBoxesTellTheHero) {
    placeStage();
    struct Case {
        int kind, hurt;
        double at;
        int left;
    } cases[] = {{1, 12, 0, 88},   {5, 12, 0, 88},   {3, 12, 0.1, 100}, {3, 12, 0.25, 88},
                 {4, 12, 1.2, 90}, {4, 25, 1.2, 75}, {6, 12, 1, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " hurt " << c.hurt << " at " << c.at);
        Ball* b = makeBall(100);
        SceneObject* node = engine::Scene::instance().createObject("node");
        node->setLayer(engine::Layers::nameToLayer("PropNode"));
        node->addComponent<engine::BoxCollider>();
        auto* n = node->addComponent<GamePropNodeChallenge>();
        n->propId = c.kind;
        n->setHurtNum(c.hurt);
        b->onTriggerEnter(col(node));
        runFor(c.at);
        EXPECT_EQ(b->hp(), c.left);
    }
    listen({GameReviveHurtBox::MSG_ENTER});
    Ball* b = makeBall(9);
    SceneObject* box = hero->object()->createChild("reviveBox");
    box->setLayer(engine::Layers::nameToLayer("Player"));
    box->addComponent<engine::BoxCollider>();
    box->addComponent<GameReviveHurtBox>();
    b->onTriggerEnter(col(box));
    EXPECT_EQ(count(GameReviveHurtBox::MSG_ENTER), 1);
    ASSERT_EQ(hero->reviveCanHurtEnemyList.size(), 1u);
    b->onTriggerExit(col(box));
    EXPECT_TRUE(hero->reviveCanHurtEnemyList.empty());
}

TEST_F(ArenaRun, HitEffectsAreThrottledAndPooled) {
    placeStage();
    Ball* b = makeBall(100);
    b->doHurt(1, glm::vec3(0), nullptr);
    runFor(0.05);
    b->doHurt(1, glm::vec3(0), nullptr);
    EXPECT_EQ(b->hp(), 98);
    EXPECT_EQ(b->hitEffectsShown, 1);
    runFor(0.1);
    b->doHurt(1, glm::vec3(0), nullptr);
    EXPECT_EQ(b->hitEffectsShown, 2);
    step(2);
    // A ball that goes puts its effects back at once.
    b->object()->destroyImmediate();
    EXPECT_GE(ScenePool::count(M::getEffectPoolKey("hitfx")), 1u);
}

TEST_F(ArenaRun, ContactsWaitOnThePauseAndABossKillsWithoutRevive) {
    placeStage();
    Ball* b = makeBall(5);
    M::bPause = true;
    b->onTriggerEnter(col(hero->object()));
    b->onTriggerEnter(col(bulletOf(9)));
    EXPECT_EQ(b->hp(), 5);
    EXPECT_FALSE(hero->dead);
    M::bPause = false;
    Ball* boss = makeBall(150, true);
    boss->onTriggerEnter(col(hero->object()));
    EXPECT_TRUE(hero->dead);
    ASSERT_EQ(count(MSG::GAME_OVER_CHALLENGE), 1);
    const auto& end = std::any_cast<const GameEndData&>(events.back().second);
    EXPECT_TRUE(end.bNoRevive);
    EXPECT_TRUE(end.bCollision);
    // Dead: a second contact sends nothing more.
    b->onTriggerEnter(col(hero->object()));
    EXPECT_EQ(count(MSG::GAME_OVER_CHALLENGE), 1);
}

TEST_F(ArenaRun, ABossAtItsPathsEndEndsTheRunOnceFrozenByThePauseAndGoesAfterARevive) {
    placeStage(false);
    spawner->maxGroupId = 2;
    // In a lane no row uses, holding fire: the boss gets through.
    hero->object()->setLocalPosition(glm::vec3(3, 0.6f, 0));
    hero->bPauseShoot = true;
    start();
    while (!spawner->bShowBoss) runFor(3);
    runFor(5.2);
    ASSERT_NE(boss(), nullptr);
    glm::vec3 at = boss()->object()->localPosition();
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    runFor(2);
    EXPECT_FLOAT_EQ(boss()->object()->localPosition().z, at.z);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    runFor(21);

    ASSERT_EQ(count(MSG::GAME_OVER_CHALLENGE), 1);
    EXPECT_FALSE(std::any_cast<const GameEndData&>(events.back().second).bNoRevive);
    EXPECT_TRUE(hero->dead);
    // A revive: the escaped boss goes (bar 0), the cycle steps unrewarded and the rows come back.
    int score = M::gotScore;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_REVIVE_CHALLENGE);
    step();
    EXPECT_FALSE(hero->dead);
    EXPECT_EQ(hero->hpNum, 6);
    EXPECT_EQ(boss(), nullptr);
    EXPECT_FALSE(spawner->bShowBoss);
    EXPECT_EQ(M::curBossScore, 30);
    EXPECT_EQ(M::gotScore, score);
    int rows = M::genedTotalTrapRows;
    runFor(3.1);
    EXPECT_GT(M::genedTotalTrapRows, rows);
    EXPECT_EQ(count(MSG::GAME_OVER_CHALLENGE), 1);
}

TEST_F(ArenaRun, PausingFreezesRollingBallsAndTheWayGates) {
    placeStage();
    runFor(1);
    auto list = balls();
    ASSERT_FALSE(list.empty());
    float z = list[0]->object()->localPosition().z;
    SceneObject* ways = stage->findPath("ways");
    float wz = ways->localPosition().z;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    runFor(3);
    EXPECT_FLOAT_EQ(list[0]->object()->localPosition().z, z);
    EXPECT_FLOAT_EQ(ways->localPosition().z, wz);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    runFor(1);
    EXPECT_GT(list[0]->object()->localPosition().z, z);
}

TEST_F(ArenaRun, TheDemonGateSetsTheWayOnceWithinTheDoorCoolDown) {
    placeStage();
    auto* wrong = stage->findPath("ways/wrongWay")->getComponent<GamePropVedIdovSelectWayChallenge>();
    auto* right = stage->findPath("ways/rightWay")->getComponent<GamePropVedIdovSelectWayChallenge>();
    runFor(1);
    wrong->onTriggerEnter(col(hero->object()));
    right->onTriggerEnter(col(hero->object()));  // within 0.5 s: nothing
    EXPECT_TRUE(M::bWrongWay);
    EXPECT_FALSE(M::bRightWay);
    step();
    EXPECT_EQ(count(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE), 1);
    EXPECT_FALSE(stage->findPath("ways")->activeSelf());
    // A ball touching the gate does nothing.
    Ball* b = makeBall(3);
    right->onTriggerEnter(col(b->object()));
    EXPECT_FALSE(M::bRightWay);
}

TEST_F(ArenaRun, DragsMoveTheHeroByTheirPixelDeltaAndTheCameraFollows) {
    placeStage();
    EXPECT_FLOAT_EQ(GamePlayerChallengeVedIdov::moveTarget(0, 16, false, 0, 0), -2);
    EXPECT_FLOAT_EQ(GamePlayerChallengeVedIdov::moveTarget(6, -80, false, 0, 0), 7);
    SceneObject* cam = hero->mainCamera->object();
    hero->movePos(16);
    runFor(0.15);
    EXPECT_NEAR(hero->object()->localPosition().x, -2, 1e-4);
    EXPECT_GT(cam->localPosition().x, -2);
    runFor(0.8);
    EXPECT_NEAR(cam->localPosition().x, -2, 1e-3);
    // The pad passes each event's pixel delta.
    SceneObject* padObj = stage->createChild("pad");
    auto* pad = padObj->addComponent<MoveControllerChallengeVedIdov>();
    pad->target = engine::WeakRef<SceneObject>(hero->object());
    step();
    pad->onPress(glm::vec2(200, 500), hero->mainCamera.get());
    pad->onDrag(glm::vec2(216, 500), hero->mainCamera.get());
    runFor(0.15);
    EXPECT_NEAR(hero->object()->localPosition().x, -4, 1e-4);
    // Paused: nothing moves.
    M::bPause = true;
    hero->movePos(-80);
    runFor(0.2);
    EXPECT_NEAR(hero->object()->localPosition().x, -4, 1e-4);
}

// The arena's pad through the window's mouse events, a move event every frame (faster than the
// hero's 0.1 s move): a still finger leaves the hero where it is, a drag there and back brings it back.
TEST_F(ArenaRun, ADragThereAndBackBringsTheHeroBackWhateverTheFrameRate) {
    placeStage();
    engine::Input::reset();
    engine::Input::install();
    EngineSetup::setScreenSize(576, 1024);
    SceneObject* padObj = stage->createChild("pad");
    auto* pad = padObj->addComponent<MoveControllerChallengeVedIdov>();
    pad->target = engine::WeakRef<SceneObject>(hero->object());
    step();
    auto mouse = [](WindowEvent::Type t, float x) { EngineSetup::feed(WindowEvent{t, x, 700}); };
    struct Case {
        const char* name;
        std::vector<float> travel;  // pixels from the press, one move a frame; it ends back at 0
    } cases[] = {
        {"no travel", {0, 0, 0, 0}},
        {"+d then -d", {8, 16, 24, 32, 40, 32, 24, 16, 8, 0}},
        {"-d then +d, quick", {-16, -32, -48, -32, -16, 0}},  // within the bounds: a clamp keeps no debt
        {"there, still, back", {30, 30, 30, 0}},
    };
    for (const auto& c : cases) {
        float at = hero->object()->localPosition().x;
        for (int touch = 0; touch < 3; ++touch) {
            mouse(WindowEvent::PointerDown, 288);
            step();
            for (float t : c.travel) {
                mouse(WindowEvent::PointerMove, 288 + t);
                step();
            }
            mouse(WindowEvent::PointerUp, 288);
            runFor(0.3);
            EXPECT_NEAR(hero->object()->localPosition().x, at, 1e-3) << c.name << " touch " << touch;
        }
    }
    engine::Input::reset();
}

TEST_F(ArenaRun, TheVolleyHitsWithTheRatioTimesAttackAndExtraPower) {
    placeStage();
    M::extraBullet1Power = 2;
    EXPECT_EQ(VedIdovWeapons::volleyPower(1, 0), 4);  // floor(1.5 x (1 + 2))
    EXPECT_EQ(VedIdovWeapons::volleyPower(1, 5), 1);  // not the main shot: no extra
    runFor(1.1);
    auto shots = engine::Scene::instance().findComponents<GameBulletChallenge>();
    ASSERT_FALSE(shots.empty());
    for (auto* s : shots) EXPECT_EQ(s->power, 4);
    EXPECT_FLOAT_EQ(hero->getShootRange(), 30);
    EXPECT_FLOAT_EQ(hero->getShootInterval(), 0.5f);
}

TEST_F(ArenaRun, RateAndRangeSkillsRaiseTheHerosLevels) {
    placeStage();
    int rate = hero->bulletRateLevel, range = hero->bulletRangeLevel;
    M::addPropSkill(5);
    M::addPropSkill(6);
    step();
    EXPECT_EQ(hero->bulletRateLevel, rate + 1);
    EXPECT_EQ(hero->bulletRangeLevel, range + 2);
}

}  // namespace
