/*
 * Puts the gates and coin pads of a normal run to the test by calling their onTriggerEnter() by
 * hand with the hero's collider, so no real driving or collision is involved. A test first calls
 * start(), which loads the stage and fetches the collider, then places props with gate() and moves
 * the clock with wait(). The results are read from the hero, from the static state in mgrGame and
 * from the events logged on the bus. Time matters between contacts, because gates other than coin
 * pads share one debounce of half a second.
 */
#include <functional>

#include "NormalFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "modes/normal/GameFollower.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePropBaseBulletNum.h"
#include "modes/normal/GamePropBulletNum.h"
#include "modes/normal/GamePropBulletRange.h"
#include "modes/normal/GamePropBulletRate.h"
#include "modes/normal/GamePropCoin.h"
#include "modes/normal/GameRoleLevel.h"

namespace {

// Adds to the normal fixture what a gate test needs: the collider that touches, the node that
// holds the props and a clock in coarse steps. heroCollider and props stay null until start() has
// run.
class Gates : public NormalFixture {
  protected:
    engine::Collider* heroCollider = nullptr;
    engine::SceneObject* props = nullptr;
    // Numbers the gates, so that each one made in a test gets a name of its own: gate0, gate1 and
    // so on.
    int made = 0;

    // The stage id is set before the stage loads, so it is in place from the first frame. At speed
    // 0.01 the hero would need 3000 s to cover the 30 units to a gate, so no gate is touched
    // except by the test's own call.
    void start(const char* stageId = "1") {
        mgrGame::curStageId = stageId;
        loadStage(straightRoad(), 0.01f);
        heroCollider = hero->object()->getComponent<engine::Collider>();
        props = stage->findPath("obstacleTop");
        beginRun();
    }
    // Builds one prop from its component's JSON, 30 units ahead of the origin. Each call also runs
    // a frame and so moves the clock by 1/60 s, which counts where two contacts have to fall at
    // the same moment.
    GatePropBase* gate(const Json& comp) {
        Json j = {{"name", "gate" + std::to_string(made++)},
                  {"layer", "Prop"},
                  {"position", {0, 0, -30}},
                  {"components", Json::array({comp})}};
        engine::SceneObject* o = engine::Prefab::instantiate(j, props);
        step(1);  // start: posZ and bLoaded
        return o->getComponent<GatePropBase>();
    }
    // Advances the game clock by exactly s seconds.
    void wait(double s) {
        // Takes slices of 0.25 s and a shorter last one: wait(0.6) steps 0.25, 0.25 and 0.1. The
        // 1e-9 keeps a rounding remainder from adding a tiny extra step.
        for (double t = 0; t < s - 1e-9; t += 0.25) step(1, std::min(0.25, s - t));
    }
};

struct GateKind {
    const char* name;
    Json comp;
    // Reads the number that the gate changes. It gets the hero, but may read static state instead,
    // as the LevelPoints case does.
    std::function<int(GamePlayer&)> read;
    int delta;
};
// GoogleTest finds this function by the argument's type and prints the case name in its messages,
// instead of the raw bytes of the struct.
void PrintTo(const GateKind& k, std::ostream* os) { *os << k.name; }

class GateKinds : public Gates, public ::testing::WithParamInterface<GateKind> {};

// Compares the number before and after a single contact, so a case does not depend on its starting
// value: BulletNum goes from 1 to 3 and passes with a delta of 2.
TEST_P(GateKinds, EachGateKindChangesItsNumberOnceAndHides) {
    const GateKind& c = GetParam();
    start();
    wait(1);
    GatePropBase* g = gate(c.comp);
    int before = c.read(*hero);
    g->onTriggerEnter(*heroCollider);
    EXPECT_EQ(c.read(*hero) - before, c.delta) << c.comp.dump();
    EXPECT_FALSE(g->object()->activeSelf()) << c.comp.dump();
    EXPECT_FALSE(g->needCheckVisible());
    // Culling leaves a used gate alone.
    g->testUpdate(true);
    EXPECT_FALSE(g->object()->activeSelf());
}

// The delta is not always the number in the JSON: 10 level points on the GameRoleLevel gate show
// up as 2 more bullet power. Both down cases take a level from 1 to 0, so neither level is held at
// 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GateKinds,
    ::testing::Values(
        GateKind{"BulletNum", {{"type", "GamePropBulletNum"}, {"addNum", 2}},
                 [](GamePlayer& h) { return h.bulletNum; }, 2},
        GateKind{"RangeUp", {{"type", "GamePropBulletRange"}, {"bAdd", true}},
                 [](GamePlayer& h) { return h.bulletRangeLevel; }, 1},
        GateKind{"RangeDown", {{"type", "GamePropBulletRange"}, {"bAdd", false}},
                 [](GamePlayer& h) { return h.bulletRangeLevel; }, -1},
        GateKind{"RateUp", {{"type", "GamePropBulletRate"}, {"bAdd", true}},
                 [](GamePlayer& h) { return h.bulletRateLevel; }, 1},
        GateKind{"RateDown", {{"type", "GamePropBulletRate"}, {"bAdd", false}},
                 [](GamePlayer& h) { return h.bulletRateLevel; }, -1},
        GateKind{"LevelPoints", {{"type", "GamePropBaseBulletNum"}, {"levelPoint", 4}},
                 [](GamePlayer&) { return mgrGame::roleLevelPoint; }, 4},
        GateKind{"RoleLevel", {{"type", "GameRoleLevel"}, {"levelPoint", 10}},
                 [](GamePlayer& h) { return h.bulletPower; }, 2},
        GateKind{"CoinPad", {{"type", "GamePropCoin"}, {"addCoin", 5}}, [](GamePlayer& h) { return h.numCoin; },
                 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The range level tells which contacts counted: blue takes it from 1 to 2, red is refused at 0 s
// and at 0.25 s, and red2 takes it back to 1 at 0.5 s. So the limit itself is already enough, and
// a refused contact does not start the half second anew.
TEST_F(Gates, GatesShareOneHalfSecondDebounceThatCoinPadsSkip) {
    start();
    wait(1);
    // All four props are made before the first contact, since each gate() call moves the clock by
    // a frame and would spoil the exact times below.
    auto* blue = gate({{"type", "GamePropBulletRange"}, {"bAdd", true}});
    auto* red = gate({{"type", "GamePropBulletRange"}, {"bAdd", false}});
    auto* red2 = gate({{"type", "GamePropBulletRange"}, {"bAdd", false}});
    auto* coin = gate({{"type", "GamePropCoin"}, {"addCoin", 3}});
    blue->onTriggerEnter(*heroCollider);
    red->onTriggerEnter(*heroCollider);  // same moment: ignored
    EXPECT_EQ(hero->bulletRangeLevel, 2);
    EXPECT_TRUE(red->object()->activeSelf());
    EXPECT_TRUE(red->needCheckVisible());
    wait(0.25);
    red->onTriggerEnter(*heroCollider);   // 0.25 s: still ignored
    coin->onTriggerEnter(*heroCollider);  // pads are not debounced
    EXPECT_EQ(hero->bulletRangeLevel, 2);
    EXPECT_EQ(hero->numCoin, 3);
    wait(0.25);
    red2->onTriggerEnter(*heroCollider);  // exactly 0.5 s after the blue one
    EXPECT_EQ(hero->bulletRangeLevel, 1);
}

struct RedRun {
    const char* name;
    const char* stage;
    bool inUnderworld;
    int events;
};
void PrintTo(const RedRun& r, std::ostream* os) { *os << r.name; }

class RedGates : public Gates, public ::testing::WithParamInterface<RedRun> {};

// Sends the hero through four red gates in a row and counts the events. On stage 6 the third gate
// sends the one event and sets bDiFuStage; on stage 1, or when the flag is already set, none is
// sent and the flag keeps its value.
TEST_P(RedGates, ThreeRedGatesInARowOpenTheUnderworldOnlyWhereTheStageAllowsIt) {
    const RedRun& c = GetParam();
    start(c.stage);
    mgrGame::bDiFuStage = c.inUnderworld;
    for (int i = 0; i < 4; ++i) {
        wait(0.5);
        gate({{"type", "GamePropBulletRate"}, {"bAdd", false}})->onTriggerEnter(*heroCollider);
        // Runs the dispatcher's update, so that a queued event is in the log before the next gate
        // or the final count.
        step(1);
    }
    // The third opens the underworld; the hero goes down, so the fourth counts no more.
    EXPECT_EQ(bus.count("MSG_CAN_ENTER_DI_FU_STAGE"), c.events) << c.stage;
    EXPECT_EQ(mgrGame::bDiFuStage, c.events > 0 || c.inUnderworld) << c.stage;
}

INSTANTIATE_TEST_SUITE_P(Underworld, RedGates,
                         ::testing::Values(RedRun{"StageSix", "6", false, 1}, RedRun{"StageOne", "1", false, 0},
                                           RedRun{"AlreadyBelow", "6", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The red count runs 1, 2, back to 0 at the blue gate, then 1, 2. Without that reset the third red
// gate would reach three and send the event.
TEST_F(Gates, ABlueGateInBetweenStartsTheRedCountAgain) {
    start("6");
    for (bool add : {false, false, true, false, false}) {
        wait(0.5);
        gate({{"type", "GamePropBulletRate"}, {"bAdd", add}})->onTriggerEnter(*heroCollider);
    }
    step(1);
    EXPECT_EQ(bus.count("MSG_CAN_ENTER_DI_FU_STAGE"), 0);
    EXPECT_EQ(mgrGame::continuousPassRedDoorCount, 2);
}

// A blocked gate still hides, but the rate level stays at 1 and the red count at 0. The second
// round shows that the first gate does not use up bStoveDefenceOnce.
TEST_F(Gates, TheStoveDefenceBlocksEveryRedGateOfTheRun) {
    start("6");
    hero->bStoveDefenceOnce = true;
    for (int i = 0; i < 2; ++i) {
        wait(0.5);
        auto* g = gate({{"type", "GamePropBulletRate"}, {"bAdd", false}, {"skillName", "rate down"}});
        g->onTriggerEnter(*heroCollider);
        EXPECT_FALSE(g->object()->activeSelf());
    }
    EXPECT_EQ(hero->bulletRateLevel, 1);
    EXPECT_EQ(mgrGame::continuousPassRedDoorCount, 0);
}

TEST_F(Gates, ABulletCountGateRaisesEveryFollowerAndSkipsOtherChildren) {
    start();
    wait(1);
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* f = engine::Scene::instance().createObject("follower", hero->object());
        f->addComponent<GameFollower>();
        hero->followPerfabList.emplace_back(f);
    }
    // An entry without a GameFollower component: the gate has to pass over it rather than use a
    // component that is not there.
    hero->followPerfabList.emplace_back(engine::Scene::instance().createObject("plain", hero->object()));
    step(1);
    gate({{"type", "GamePropBulletNum"}, {"addNum", 3}})->onTriggerEnter(*heroCollider);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(hero->followPerfabList[i]->getComponent<GameFollower>()->bulletNum, 1 + 3);
    EXPECT_EQ(hero->bulletNum, 4);
}

// A bulletId of 0 names no kind, so the first two gates send nothing. The third has 2, and its
// event carries the id as the string "2".
TEST_F(Gates, OnlyGatesNamingAKindSendTheirEvent) {
    start();
    wait(1);
    gate({{"type", "GamePropBulletNum"}, {"addNum", 1}, {"bulletId", 0}})->onTriggerEnter(*heroCollider);
    wait(0.5);
    gate({{"type", "GamePropBaseBulletNum"}, {"bulletId", 0}})->onTriggerEnter(*heroCollider);
    step(2);
    EXPECT_EQ(bus.count("MSG_ROLE_BULLET_CHANGED"), 0);
    EXPECT_EQ(bus.count("MSG_ROLE_BASE_BULLET_CHANGED"), 0);
    wait(0.5);
    gate({{"type", "GamePropBaseBulletNum"}, {"bulletId", 2}})->onTriggerEnter(*heroCollider);
    step(2);
    EXPECT_EQ(bus.values<std::string>("MSG_ROLE_BASE_BULLET_CHANGED"), std::vector<std::string>{"2"});
}

// The other collider is in the Player layer as well, so the layer alone must not be enough. A coin
// pad is used because pads skip the debounce, which therefore cannot be the reason for the
// refusal.
TEST_F(Gates, ContactsOfAnythingButTheHeroDoNothing) {
    start();
    wait(1);
    auto* g = gate({{"type", "GamePropCoin"}, {"addCoin", 3}});
    engine::SceneObject* other = engine::Scene::instance().createObject("bullet");
    other->setLayer(engine::Layers::getOrAdd("Player"));
    auto* c = other->addComponent<engine::BoxCollider>();
    g->onTriggerEnter(*c);
    EXPECT_EQ(hero->numCoin, 0);
    EXPECT_TRUE(g->object()->activeSelf());
}

}  // namespace
