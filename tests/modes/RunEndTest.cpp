/*
 * Plays normal runs on short made-up routes and checks how the carrier moves and how a run comes
 * to its result. A test calls start, which loads the stage, finds the carrier and begins the run,
 * then advances the game step by step and reads positions, flags and the recorded bus events. Time
 * is game time at 60 steps a second, so expected distances and delays follow from the speed by
 * plain arithmetic. flightSeconds and steerTarget are checked as plain functions, with tables of
 * values.
 */
#include <glm/gtc/quaternion.hpp>

#include "NormalFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Layers.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePlayerParent.h"

namespace {

class RunEnd : public NormalFixture {
  protected:
    GamePlayerParent* carrier = nullptr;

    void start(const std::vector<Json>& route, float speed = 10, const Json& props = Json::array()) {
        loadStage(route, speed, props);
        carrier = stage->findPath("playerParent")->getComponent<GamePlayerParent>();
        beginRun();
    }
    // A trigger wall on a layer, tagged, standing where the hero is now.
    engine::SceneObject* wallAtHero(const std::string& layer, const std::string& tag = "") {
        engine::SceneObject* w = engine::Scene::instance().createObject("wall");
        w->setLayer(engine::Layers::getOrAdd(layer));
        if (!tag.empty()) w->setTag(tag);
        w->addComponent<engine::BoxCollider>()->setSize(glm::vec3(6, 3, 1));
        w->setPosition(hero->object()->position());
        return w;
    }
    // Returns the game seconds until the first GAME_OVER on the bus, or about maxSeconds if none
    // comes. An event already recorded ends the loop at once and gives 0, so old events must be
    // cleared before a new run is timed.
    double untilGameOver(double maxSeconds) {
        double t0 = now();
        for (int i = 0; i < maxSeconds * 60 && bus.count("GAME_OVER") == 0; ++i) step();
        return now() - t0;
    }
};

TEST_F(RunEnd, TheCarrierFollowsTheNodesAtTheStageSpeedAndTurnsAtThem) {
    // 0.8 of speed 10 is 8 units a second on the ground.
    start({node(0, 0), node(0, -16), node(-12, -16, 90), node(-12, -200, 90), node(-12, -260)}, 10);
    runFor(1.0);
    EXPECT_NEAR(carrier->object()->position().z, -8, 0.2);
    EXPECT_EQ(carrier->idx, 1);
    runFor(1.1);  // past node 1 at 2 s
    EXPECT_EQ(carrier->idx, 2);
    EXPECT_NEAR(carrier->object()->position().z, -16, 1e-3);
    EXPECT_LT(carrier->object()->position().x, -0.3);
    // The turn to node 2's rotation takes 12 / 10 s.
    runFor(1.3);
    // At 3.4 s the carrier is 1.4 s past node 1: the 1.2 s turn is over, while about 11.2 of the
    // leg's 12 units are covered.
    float yaw = glm::degrees(glm::eulerAngles(carrier->object()->rotation()).y);
    EXPECT_NEAR(yaw, 90, 0.5);
    EXPECT_FALSE(hero->bFlying);
}

TEST_F(RunEnd, AStepLongerThanTheRestLandsOnTheNode) {
    start({node(0, 0), node(0, -1), node(0, -100), node(0, -160)}, 100);
    // One step covers 0.8 * 100 / 60 = 1.33 units and the node is 1 away; the remaining 0.33 is
    // dropped, not carried into the next leg.
    step(1);
    EXPECT_EQ(carrier->idx, 2);
    EXPECT_FLOAT_EQ(carrier->object()->position().z, -1);
}

TEST_F(RunEnd, APauseStopsTheCarrierAndTheHero) {
    start({node(0, 0), node(0, -100), node(0, -160)}, 10);
    runFor(0.5);
    float z = carrier->object()->position().z;
    mgrGame::doPause();
    runFor(1);
    EXPECT_FLOAT_EQ(carrier->object()->position().z, z);
    mgrGame::doResume();
    runFor(0.5);
    EXPECT_LT(carrier->object()->position().z, z);
}

TEST_F(RunEnd, ADeadlyWallSendsOneLosingGameOver) {
    start({node(0, 0), node(0, -100), node(0, -160)}, 10);
    hero->addCoin(6, glm::vec3(0));
    wallAtHero("Prop", "WallDead");
    step(2);
    auto ends = gameOvers();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].bCollision);
    EXPECT_FALSE(ends[0].bWin);
    EXPECT_EQ(ends[0].gotCoin, 6);
    EXPECT_TRUE(hero->dead);
    // Further deaths and hits after the result must add no second one. Two seconds outlast the 0.8
    // s knock-back, so a delayed event would be counted.
    hero->doDead();
    hero->doBeHit();
    runFor(2);
    EXPECT_EQ(bus.count("GAME_OVER"), 1);
    float z = carrier->object()->position().z;
    runFor(0.5);
    EXPECT_FLOAT_EQ(carrier->object()->position().z, z);  // a lost run stands still
}

TEST_F(RunEnd, AKnockBackLosesTheRunOnce08SecondsAfterTheHit) {
    start({node(0, 0), node(0, -100), node(0, -160)}, 10);
    // Neither the second hit nor the death may restart or shorten the wait begun by the first. No
    // step runs in between, so untilGameOver measures from the hit.
    hero->doBeHit();
    hero->doBeHit();
    hero->doDead();
    double t = untilGameOver(3);
    EXPECT_NEAR(t, 0.8, 0.05);
    runFor(2);
    ASSERT_EQ(bus.count("GAME_OVER"), 1);
    EXPECT_TRUE(gameOvers()[0].bCollision);
}

TEST_F(RunEnd, TheLastLegIsTheSwordFlightWhoseLengthFollowsTheCoins) {
    // Half the stage's coin limit flies half of 4.5 s.
    start({node(0, 0), node(0, -8), node(0, -400)}, 10);
    int limit = GamePlayer::stageLimitScore();
    ASSERT_GT(limit, 1);
    int coins = limit / 2;
    float expected = 4.5f * coins / limit;
    hero->addCoin(coins, glm::vec3(0));
    runFor(1.1);  // node 1 reached at 1 s: the flight begins
    ASSERT_TRUE(hero->bFlying);
    auto reduce = bus.values<float>("MSG_STAGE_COIN_PRO_REDUCE");
    ASSERT_EQ(reduce.size(), 1u);
    EXPECT_NEAR(reduce[0], expected, 1e-4);
    // The flight moves 2.5 times the speed instead of 0.8.
    float z = carrier->object()->position().z;
    runFor(0.5);
    EXPECT_NEAR(z - carrier->object()->position().z, 12.5, 0.3);
    double t = untilGameOver(4);
    // 0.6 s of the flight are already spent here: 0.1 s from the first runFor, as node 1 is
    // reached at 1 s, and the 0.5 s measured above.
    EXPECT_NEAR(t + 0.6, expected, 0.1);
    auto ends = gameOvers();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].bWin);
    EXPECT_FALSE(ends[0].bCollision);
    EXPECT_EQ(ends[0].gotCoin, coins);
    EXPECT_TRUE(hero->bEnd);
}

TEST_F(RunEnd, DuringTheFlightADeadlyWallOrAKnockBackStillLosesAndTheRunEndsOnce) {
    struct Case {
        const char* what;
        bool loses;
        double after;  // seconds from the contact to the result
    } cases[] = {{"deadly wall", true, 0},
                 {"knock-back", true, 0.8},
                 {"pillar or stove", false, 0},
                 {"untagged prop wall", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one bus; a GAME_OVER left from the last case would end untilGameOver at
        // once.
        bus.events.clear();
        start({node(0, 0), node(0, -8), node(0, -400)}, 10);
        hero->addCoin(GamePlayer::stageLimitScore(), glm::vec3(0));
        runFor(1.1);
        ASSERT_TRUE(hero->bFlying);
        std::string what = c.what;
        engine::SceneObject* wall = nullptr;
        if (what == "deadly wall") wall = wallAtHero("Prop", "WallDead");
        if (what == "knock-back") hero->doBeHit();
        if (what == "pillar or stove") hero->doColliderObstacle();
        if (what == "untagged prop wall") wall = wallAtHero("Prop");
        double t = untilGameOver(6);
        // Longer than a whole flight, so a win arriving after a loss would show up as a second
        // event.
        runFor(5);
        auto ends = gameOvers();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].bWin, !c.loses);
        EXPECT_EQ(ends[0].bCollision, c.loses);
        if (c.loses) EXPECT_NEAR(t, c.after, 0.1);
        if (wall) wall->destroyImmediate();
        stage->destroyImmediate();
        stage = nullptr;
    }
}

TEST_F(RunEnd, FlightSecondsFollowTheCoinsAgainstTheLimit) {
    // The time is 4.5 s times coins over limit, held at 4.5 s: 105 of 210 gives 2.25, 999 of 210
    // still 4.5. A limit of zero or less gives the full flight instead of a division.
    struct Case {
        int coins, limit;
        float seconds;
    } cases[] = {{0, 210, 0},      {105, 210, 2.25f}, {210, 210, 4.5f},
                 {999, 210, 4.5f}, {0, 0, 4.5f},      {50, -3, 4.5f}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(GamePlayer::flightSeconds(c.coins, c.limit), c.seconds) << c.coins;
}

TEST_F(RunEnd, ARouteTooShortForAFlightStillEndsTheRun) {
    start({node(0, 0), node(0, -5)}, 10);
    double t = untilGameOver(6);
    EXPECT_LT(t, 6);
    auto ends = gameOvers();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].bWin);
}

TEST_F(RunEnd, SteeringIsClampedToTheRoadOrToOneHalf) {
    // The rows fit 1.2 times localX held within 2.2 to each side: 1 gives 1.2, while 2 would give
    // 2.4 and stops at 2.2. With fixed set, flag picks the half and 0.5 is the closest to the
    // middle: -1 is held at 0.5, and 1.5 gives 1.8.
    struct Case {
        float localX;
        bool fixed;
        int flag;
        float expect;
    } cases[] = {{2, false, 0, 2.2f}, {1, false, 0, 1.2f},  {-5, false, 0, -2.2f},
                 {-1, true, 1, 0.5f}, {1, true, -1, -0.5f}, {1.5f, true, 1, 1.8f}};
    for (auto& c : cases)
        EXPECT_FLOAT_EQ(GamePlayer::steerTarget(c.localX, c.fixed, c.flag, 0.5f), c.expect) << c.localX;
}

TEST_F(RunEnd, OverlappingStopWallsHoldTheCarrierUntilTheLastIsLeft) {
    start({node(0, 0), node(0, -100), node(0, -160)}, 10);
    engine::SceneObject* a = wallAtHero("StopForwardWall");
    step(2);
    engine::SceneObject* b = wallAtHero("StopForwardWall");
    step(2);
    EXPECT_TRUE(carrier->bStopForwardMove);
    float z = carrier->object()->position().z;
    // Leaving a while b still overlaps must not release the carrier, so one exit alone cannot
    // clear the stop.
    a->setPosition(glm::vec3(50, 0, 0));
    step(2);
    EXPECT_TRUE(carrier->bStopForwardMove);
    b->setPosition(glm::vec3(50, 0, 0));
    step(2);
    EXPECT_FALSE(carrier->bStopForwardMove);
    EXPECT_FLOAT_EQ(carrier->object()->position().z, z - 8.0f / 60);  // one step after the release
}

}  // namespace
