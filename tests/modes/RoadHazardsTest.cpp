// The road's hazards and props met by real contact: the hero runs into them on the rail, bullets fly
// at them, the holds stop and release the carrier.
#include "NormalFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/normal/GameObstacleBoard.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GameObstacleJianCi.h"
#include "modes/normal/GameObstacleWall.h"
#include "modes/normal/GamePropWheel.h"
#include "modes/shared/GamePropNode.h"

namespace {

// A prop on the road: a trigger box on its layer, carrying the given components.
Json roadProp(const std::string& name, float x, float z, Json comps, glm::vec3 size = {1.6f, 2, 0.6f},
              const std::string& layer = "Prop", const std::string& tag = "") {
    // The centre is lifted by half the height so that the box stands on the road: a height of 2
    // puts the centre at 1 and the box from 0 to 2.
    comps.insert(comps.begin(), Json{{"type", "BoxCollider"},
                                     {"size", {size.x, size.y, size.z}},
                                     {"center", {0, size.y / 2, 0}},
                                     {"isTrigger", true}});
    Json j = {{"name", name}, {"layer", layer}, {"position", {x, 0, z}}, {"components", comps}};
    // An empty tag is left out of the Json altogether, so the object keeps whatever tag it has by
    // default.
    if (!tag.empty()) j["tag"] = tag;
    return j;
}

// Base for tests where the hero really travels. The default speed of 10 moves the carrier 8 units
// a second, while tests that touch a prop by hand pass 0.01 to keep the hero nearly still.
class RoadRun : public NormalFixture {
  protected:
    void start(const Json& props, float speed = 10) {
        loadStage(straightRoad(), speed, props);
        beginRun();
    }
    engine::SceneObject* prop(const std::string& name) { return stage->findPath("obstacleTop/" + name); }
    // The hero rides on its parent, so progress is read there. The run goes towards negative z: a
    // smaller value is farther along.
    float carrierZ() { return hero->object()->parent()->position().z; }
};

// The tag is part of the case because it alone separates the deadly wall from the harmless one;
// both use the same component.
struct Hazard {
    const char* name;
    const char* component;
    const char* tag;
    bool loses;
};
void PrintTo(const Hazard& h, std::ostream* os) { *os << h.name; }

class Hazards : public RoadRun, public ::testing::WithParamInterface<Hazard> {};

TEST_P(Hazards, TheHeroRunningIntoItLosesTheRunOrPasses) {
    const Hazard& h = GetParam();
    start(Json::array(
        {roadProp("h", 0, -20, Json::array({Json{{"type", h.component}}}), {1.6f, 2, 0.6f}, "Prop", h.tag)}));
    runFor(4);  // 8 units a second: well past it
    // The exact count catches a hazard that ends the run twice, and the assert stops the test
    // before an empty list is indexed below.
    ASSERT_EQ(gameOvers().size(), h.loses ? 1u : 0u);
    if (h.loses) {
        EXPECT_TRUE(gameOvers()[0].bCollision);
        EXPECT_FALSE(gameOvers()[0].bWin);
    } else {
        // Four seconds at 8 units cover about 32, so passing -25 proves that the hero went through
        // the prop at -20 and was not held by it.
        EXPECT_LT(carrierZ(), -25);
    }
}

INSTANTIATE_TEST_SUITE_P(Road, Hazards,
                         ::testing::Values(Hazard{"Spikes", "GameObstacleJianCi", "", true},
                                           Hazard{"Board", "GameObstacleBoard", "", true},
                                           Hazard{"DeadlyWall", "GameObstacleWall", "WallDead", true},
                                           Hazard{"Wall", "GameObstacleWall", "", false},
                                           Hazard{"Stove", "GamePropWheel", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoadRun, SpikesSpareTheHeroInItsSwordFlight) {
    start(Json::array({roadProp("s", 0, -60, Json::array({Json{{"type", "GameObstacleJianCi"}}}))}));
    // The flight flag has to be set before the contact, since the spikes decide at that moment.
    hero->bFlying = true;
    prop("s")->getComponent<GameObstacleJianCi>()->onTriggerEnter(
        *hero->object()->getComponent<engine::Collider>());
    EXPECT_TRUE(gameOvers().empty());
}

TEST_F(RoadRun, ABoardStopsTurningWhereItHitTheHero) {
    start(Json::array({roadProp("b", 0, -60, Json::array({Json{{"type", "GameObstacleBoard"}}}))}), 0.01f);
    engine::SceneObject* b = prop("b");
    glm::vec3 r0 = b->eulerAngles();
    // Shows first that the board does turn; without this the later check would also pass for a
    // board that never moves.
    runFor(0.25);
    EXPECT_NE(b->eulerAngles(), r0) << "a board turns";
    b->getComponent<GameObstacleBoard>()->onTriggerEnter(*hero->object()->getComponent<engine::Collider>());
    // Taken right after the contact, so turning during the following half second would show as a
    // difference.
    glm::vec3 r1 = b->eulerAngles();
    runFor(0.5);
    EXPECT_EQ(b->eulerAngles(), r1);
    EXPECT_EQ(gameOvers().size(), 1u);
}

TEST_F(RoadRun, ASlidingHoldStopsTheRunAndLetsItGoAgain) {
    // Listening starts before the stage runs, otherwise the stop could go by unrecorded and the
    // wait below would run out.
    bus.listen(NormalRun::FORWARD_MOVE_STAGE_CHANGED);
    // The hold sits on the StopForwardWall layer, unlike the other props here, which use Prop or
    // PropNode.
    Json hold =
        roadProp("hold", 0, -12, Json::array({Json{{"type", "GamePropHorizontalMove"}, {"bOpenMove", true}}}),
                 {1.2f, 2, 0.4f}, "StopForwardWall");
    start(Json::array({hold}));
    float heldAt = 0;
    // Waits for the contact itself instead of a fixed time. At 8 units a second the hold at -12 is
    // reached in about 1.5 s, well inside the six second limit.
    for (int i = 0; i < 60 * 6 && bus.count(NormalRun::FORWARD_MOVE_STAGE_CHANGED) < 1; ++i) step();
    ASSERT_EQ(bus.count(NormalRun::FORWARD_MOVE_STAGE_CHANGED), 1) << "the hold never caught the hero";
    heldAt = carrierZ();
    // A carrier still moving would cover 0.8 units in these six steps, far more than the tolerance
    // of 0.001.
    step(6);
    EXPECT_NEAR(carrierZ(), heldAt, 1e-3) << "the carrier goes on while held";
    // The hold slides off within its slide's time; the run goes on.
    for (int i = 0; i < 60 * 3 && bus.count(NormalRun::FORWARD_MOVE_STAGE_CHANGED) < 2; ++i) step();
    // The event carries true when the run is stopped and false when it is released, so the order
    // of the two matters as well as their number.
    EXPECT_EQ(bus.values<bool>(NormalRun::FORWARD_MOVE_STAGE_CHANGED), (std::vector<bool>{true, false}));
    runFor(1);
    // One second of free running is worth about 8 units; asking for more than 3 leaves room for
    // the carrier to get going.
    EXPECT_LT(carrierZ(), heldAt - 3);
    EXPECT_TRUE(gameOvers().empty());
}

class Shields : public RoadRun, public ::testing::WithParamInterface<bool> {};

TEST_P(Shields, AWallTakesTheBulletsMeantForWhatStandsBehindIt) {
    bool wall = GetParam();
    // The limit of 1000 hits keeps the stove from granting rewards, which would change the hero's
    // bullets during the test.
    Json props = Json::array(
        {roadProp("target", 0, -8, Json::array({Json{{"type", "GamePropWheel"}, {"initHitNum", 1000}}}),
                  {1.8f, 2.2f, 1.8f})});
    // The wall stands at -4, between the hero near 0 and the target at -8. The case without it is
    // the control: it proves that bullets do reach the target, so zero hits can be put down to the
    // wall.
    if (wall)
        props.push_back(
            roadProp("wall", 0, -4, Json::array({Json{{"type", "GameObstacleWall"}}}), {3, 2, 0.4f}));
    start(props, 0.01f);
    runFor(2);
    int hits = prop("target")->getComponent<GamePropWheel>()->bulletTotalHitNum();
    if (wall) {
        EXPECT_EQ(hits, 0);
    } else {
        EXPECT_GT(hits, 0) << "the hero's bullets never reached the target";
    }
}

INSTANTIATE_TEST_SUITE_P(Road, Shields, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Walled" : "Open"; });

TEST_F(RoadRun, AWallStopsEveryBulletButTheChallengeOrbsAndSignalsEachHitOncePerFifthOfASecond) {
    start(Json::array({roadProp("wall", 0, -60, Json::array({Json{{"type", "GameObstacleWall"}}}))}), 0.01f);
    auto* wall = prop("wall")->getComponent<GameObstacleWall>();
    struct Case {
        const char* what;
        bool challenge;
        int bulletId;
        bool passes;
    } cases[] = {{"hero bullet", false, 1, false},
                 {"challenge sword", true, GameBulletChallenge::kFeiJianId, false},
                 {"challenge bullet", true, 1, false},
                 {"challenge orb", true, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The count below is per case, so sounds from the previous one must go first.
        sounds.clear();
        runFor(0.25);  // past the wall's feedback throttle
        // The bullet is assembled by hand, with layer, collider and component, so that kind and id
        // are the only things that vary between cases.
        engine::SceneObject* b = engine::Scene::instance().createObject("bullet");
        b->setLayer(engine::Layers::getOrAdd("Bullet"));
        auto* col = b->addComponent<engine::SphereCollider>();
        GameBullet* bullet =
            c.challenge ? b->addComponent<GameBulletChallenge>() : b->addComponent<GameBullet>();
        bullet->bulletId = c.bulletId;
        wall->onTriggerEnter(*col);
        // A stopped bullet is switched off, while one that passes stays active.
        EXPECT_EQ(b->activeSelf(), c.passes);
        // The signal is expected for the orb too: passing through still counts as a hit on the
        // wall.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "10012"), 1);
        // A second hit within 0.2 s is stopped the same way, without a second signal.
        if (c.passes) {
            // Only the orb can be used for this, because the other bullets are already switched
            // off after their first hit.
            wall->onTriggerEnter(*col);
            EXPECT_TRUE(b->activeSelf());
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "10012"), 1);
        }
    }
}

// The total is kept apart from the hurt value because a node that splits its damage rounds each
// part.
struct NodeHit {
    int propId, hurt;
    double soon;  // seconds after the contact: nothing yet before, everything by then
    int total;
};

class SkillNodes : public RoadRun, public ::testing::WithParamInterface<NodeHit> {};

TEST_P(SkillNodes, PillarsTakeTheirDamageOnTimeAndOnce) {
    const NodeHit& c = GetParam();
    // Set before the load, since the stage id takes part in the pillar's starting hit points.
    mgrGame::curStageId = "1";
    // With no segments to lay out, the pillar needs no turn, top or bed nodes, and only its hit
    // points matter.
    Json pillar = roadProp("p", 0, -30,
                           Json::array({Json{{"type", "GameObstacleHit"}, {"initHp", 100}, {"bedNum", 0}}}),
                           {1.4f, 3, 1.4f});
    Json node = roadProp("n", 0, -60, Json::array({Json{{"type", "GamePropNode"}, {"propId", c.propId}}}),
                         {5, 2, 3}, "PropNode");
    start(Json::array({pillar, node}), 0.01f);
    auto* p = prop("p")->getComponent<GameObstacleHit>();
    prop("n")->getComponent<GamePropNode>()->setHurtNum(c.hurt);
    mgrGame::bNoBulletStage = true;  // only the node hurts
    // The damage is measured from this value and not from 100, so a stage bonus would not disturb
    // the result.
    int before = p->hp();
    p->onTriggerEnter(*prop("n")->getComponent<engine::Collider>());
    // A delayed node must leave the pillar untouched one step after the contact. Nodes with a time
    // of 0 skip this check, as they may hurt straight away.
    if (c.soon > 0) {
        step(1);
        EXPECT_EQ(p->hp(), before) << "hurt at once";
    }
    runFor(c.soon + 0.05);
    EXPECT_EQ(p->hp(), before - c.total);
    // Another second without a change shows that the one contact is used up.
    runFor(1);
    EXPECT_EQ(p->hp(), before - c.total) << "hurt again";
}

// For node 4 the last of five hits falls at 0.3 + 4 * 0.2 = 1.1 s at the latest, just inside 1.15.
// Its total is 5 * 2 = 10, not 12, because each part is rounded.
INSTANTIATE_TEST_SUITE_P(Bubbles, SkillNodes,
                         ::testing::Values(NodeHit{1, 30, 0, 30}, NodeHit{2, 25, 0, 25},
                                           NodeHit{3, 40, 0.2, 40},
                                           // Five hits of round(12 / 5) = 2, 0.2 s apart, after up to 0.3 s.
                                           NodeHit{4, 12, 1.15, 10}),
                         [](const auto& info) { return "Node" + std::to_string(info.param.propId); });

TEST_F(RoadRun, NoBulletStopsTheFiringForTheRestOfTheStageUnlessTheSuperGunIsOn) {
    for (bool super : {false, true}) {
        SCOPED_TRACE(super ? "super gun" : "plain gun");
        // The flag outlasts the stage, so without this the second pass would start with the value
        // left by the first.
        mgrGame::bNoBulletStage = false;
        start(Json::array(
            {roadProp("nb", 0, -10, Json::array({Json{{"type", "GamePropNoBullet"}}}), {5, 2, 0.6f})}));
        // Set after start(), which loads the stage whose hero is used, and before the prop at -10
        // is reached, a little over a second into the run.
        hero->bSuperGun = super;
        runFor(2);
        EXPECT_EQ(mgrGame::bNoBulletStage, !super);
        // The prop disappears in both cases; the super gun only prevents its effect.
        EXPECT_FALSE(prop("nb")->activeSelf());
        // The old stage goes at once, so its prop and hero cannot meddle with the next pass.
        stage->destroyImmediate();
    }
}

TEST_F(RoadRun, TheSuperGunPropHidesAndTheRampMakesTheHeroJumpOnce) {
    Json ramp = roadProp("ramp", 0, -16, Json::array({Json{{"type", "GameRoadRampJump"}}}), {2.4f, 1, 0.6f});
    start(Json::array({roadProp("sg", 0, -10, Json::array({Json{{"type", "GamePropSuperGun"}}})), ramp}));
    // Checked before the hero has covered the ten units to it, so the prop hides by itself and not
    // through contact.
    EXPECT_FALSE(prop("sg")->activeSelf());
    float y0 = hero->object()->position().y;
    float top = y0;
    // Four seconds carry the hero about 32 units, well past the ramp at -16. The highest point is
    // kept on the way because the hero may be back on the road by the end.
    for (int i = 0; i < 60 * 4; ++i) {
        step();
        top = std::max(top, hero->object()->position().y);
    }
    EXPECT_GT(top, y0 + 1) << "no jump";
    EXPECT_TRUE(gameOvers().empty());
}

}  // namespace
