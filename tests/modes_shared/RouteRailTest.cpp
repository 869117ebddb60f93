/*
 * Checks the rail that moves a carrier along a route of point nodes. The route is collected from
 * the active segments under a root, with a curved flag kept for each node, and idx names the node
 * the carrier is heading for. Each step moves the carrier toward that node and reports whether it
 * is moving, has arrived or has nothing left to reach. Turning at a node and shaking the camera
 * run as tweens, so those tests need frames to pass.
 */
#include "SharedFixture.h"
#include "engine/tween/Tweens.h"
#include "modes/shared/GamePoints.h"
#include "modes/shared/RouteRail.h"

namespace {

class RouteRailTest : public SharedFixture {
  protected:
    engine::SceneObject* root = nullptr;
    RouteRail rail;
    engine::SceneObject* carrier = nullptr;

    void SetUp() override {
        SharedFixture::SetUp();
        root = make("route");
        carrier = make("carrier");
    }
    // A segment under parent with points at the given (x, z).
    engine::SceneObject* segment(engine::SceneObject* parent, const std::string& name,
                                 std::vector<glm::vec2> at, bool curved = false) {
        engine::SceneObject* seg = make(name, parent);
        auto* pts = seg->addComponent<GamePoints>();
        pts->bCurved = curved;
        for (size_t i = 0; i < at.size(); ++i) {
            // Points are named after the segment and their index, such as "b0", which lets a test
            // tell them apart in the route.
            engine::SceneObject* p = make(name + std::to_string(i), seg);
            p->setPosition(glm::vec3(at[i].x, 0, at[i].y));
            pts->pointNodes.emplace_back(p);
        }
        return seg;
    }
};

TEST_F(RouteRailTest, TheRouteTakesActiveSegmentsInChildOrder) {
    segment(root, "a", {{0, 0}, {0, -10}});
    segment(root, "off", {{5, 5}})->setActive(false);
    // Segment c lies inside b, so its point must follow b's own.
    segment(segment(root, "b", {{0, -20}}), "c", {{0, -30}}, true);
    rail.appendRoute(root);
    // a0, a1, b0 and c0; the inactive segment adds nothing.
    ASSERT_EQ(rail.routNodes.size(), 4u);
    EXPECT_EQ(rail.routNodes[2]->name(), "b0");
    EXPECT_EQ(rail.routNodes[3]->name(), "c0");
    EXPECT_TRUE(rail.routBCurved[3]);
    EXPECT_FALSE(rail.routBCurved[2]);
    rail.appendRoute(nullptr);
    EXPECT_EQ(rail.routNodes.size(), 4u);
    rail.clearRoute();
    EXPECT_TRUE(rail.routNodes.empty());
}

TEST_F(RouteRailTest, AStepCoversSpeedTimesFactorsAndArrivalMovesToTheNextNode) {
    segment(root, "a", {{0, 0}, {0, -10}});
    segment(root, "b", {{0, -20}, {0, -30}}, true);
    rail.appendRoute(root);
    rail.speedForward = 10;
    struct Case {
        float factor;
        float z;
    } cases[] = {{1.0f, -1.0f}, {0.8f, -1.8f}, {2.5f, -4.3f}};
    // The carrier is not put back between rows, so distances add up: 10 * 0.1 * 1 = 1, then 0.8
    // more makes 1.8, then 2.5 more makes 4.3.
    for (const auto& c : cases) {
        EXPECT_EQ(rail.step(carrier, 0.1f, c.factor), RouteRail::Step::Moving);
        EXPECT_NEAR(carrier->position().z, c.z, 1e-4f) << c.factor;
    }
    // Only 0.05 is left to the node and a step covers 1, so the carrier must stop on the node
    // instead of passing it.
    carrier->setPosition(glm::vec3(0, 0, -9.95f));
    EXPECT_EQ(rail.step(carrier, 0.1f, 1), RouteRail::Step::Arrived);
    EXPECT_EQ(rail.idx, 2);
    EXPECT_EQ(carrier->position(), glm::vec3(0, 0, -10));  // on the node, on the ground
    rail.idx = 3;                                          // the curved leg b0 -> b1 goes 1.2 times faster
    carrier->setPosition(glm::vec3(0, 0, -20));
    rail.step(carrier, 0.1f, 1);
    // 10 * 0.1 * 1.2 = 1.2 beyond the start at -20.
    EXPECT_NEAR(carrier->position().z, -21.2f, 1e-4f);
    // The four nodes have indices 0 to 3, so 4 is past the end of the route.
    rail.idx = 4;
    EXPECT_EQ(rail.step(carrier, 0.1f, 1), RouteRail::Step::Idle);
}

TEST_F(RouteRailTest, AtANodeTheCarrierTurnsToTheNextOneOverTheLeg) {
    segment(root, "a", {{0, 0}, {0, -10}});
    rail.appendRoute(root);
    rail.routNodes[1]->setLocalEulerAngles(glm::vec3(0, 90, 0));
    rail.speedForward = 10;
    rail.idx = 1;
    rail.turnToNext(carrier);
    step();
    // One tween killed under the id "rot" proves that the turn was running; the second call then
    // starts it afresh.
    EXPECT_EQ(engine::Tweens::killById("rot"), 1);
    rail.turnToNext(carrier);
    // The leg is 10 units at speed 10, so the turn takes 1 s and is over by now.
    runFor(1.1);
    EXPECT_NEAR(carrier->eulerAngles().y, 90, 0.5f);
}

TEST_F(RouteRailTest, AShakeComesBackToWhereTheCameraWas) {
    engine::SceneObject* cam = make("cam");
    cam->setLocalPosition(glm::vec3(1, 2, 3));
    RouteRail::shake(cam);
    step(5);
    EXPECT_NE(cam->localPosition(), glm::vec3(1, 2, 3));
    runFor(0.4);
    // Compared without a tolerance: the shake must restore the exact position, or repeated shakes
    // would let the camera drift.
    EXPECT_EQ(cam->localPosition(), glm::vec3(1, 2, 3));
    RouteRail::shake(nullptr);
}

}  // namespace
