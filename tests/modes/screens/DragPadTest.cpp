/*
 * Calls the pad's press, drag and release handlers directly and checks the direction, the knob and
 * where the hero ends up. SetUp builds a stage whose pad is wired to the hero and marks the run as
 * started. The test picks points in the world and turns them into touch points through the hero's
 * camera, so its distances are world units whatever the screen size.
 */
#include "engine/render/Camera.h"
#include "modes/NormalFixture.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/MoveController.h"

namespace {

class DragPad : public NormalFixture {
  protected:
    engine::SceneObject* stage = nullptr;
    MoveController* pad = nullptr;
    engine::SceneObject* hero = nullptr;
    engine::Camera* cam = nullptr;

    void SetUp() override {
        NormalFixture::SetUp();
        Json j = stageJson({node(0, 0), node(0, -200), node(0, -210)}, 0);
        // The refs are paths by node name, so they must match this node, its two children and the
        // player's place in the stage.
        j["children"].push_back({{"name", "moveController"},
                                 {"components",
                                  {{{"type", "MoveController"},
                                    {"controllerBg", {{"ref", "moveController/controllerBg"}}},
                                    {"controllerBtn", {{"ref", "moveController/controllerBtn"}}},
                                    {"target", {{"ref", "playerParent/player"}}}}}},
                                 {"children", {{{"name", "controllerBg"}}, {{"name", "controllerBtn"}}}}});
        stage = load(j);
        step(2);
        pad = stage->getComponentInChildren<MoveController>(true);
        hero = engine::Scene::instance().find("player");
        cam = hero->getComponent<GamePlayer>()->mainCamera.get();
        mgrGame::bStart = true;
    }
    // The touch point (top-left origin) that sees the world point.
    glm::vec2 screenOf(glm::vec3 world) const {
        // The camera counts y from the bottom and a touch from the top: on a screen 1000 high, y
        // 300 becomes 700.
        glm::vec3 s = cam->worldToScreenPoint(world);
        return {s.x, engine::Camera::screenSize().y - s.y};
    }
};

TEST_F(DragPad, DragsSteerRelativeToThePressAndTheKnobStaysOnThePad) {
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(pad->controllerBg->activeSelf());
    struct Case {
        float dx;
        float heroX;  // movePos(0 - dx): x 1.2, clamped to 2.2
    } cases[] = {{0.5f, -0.6f}, {3.0f, -2.2f}};
    // 0.5 * 1.2 gives 0.6, while 3.0 * 1.2 = 3.6 is cut to 2.2. Both are negative because a drag
    // to the screen's right lowers the hero's local x.
    for (const auto& c : cases) {
        // Back to x 0, so the second case does not start from the first one's -0.6.
        hero->setLocalPosition(glm::vec3(0, hero->localPosition().y, hero->localPosition().z));
        glm::vec3 at = hero->position();
        pad->onPress(screenOf(at), cam);
        glm::vec3 padPos = pad->controllerBg->position();
        pad->onDrag(screenOf(padPos + cam->object()->right() * c.dx), cam);  // to the screen's right
        EXPECT_NEAR(pad->dir.x, c.dx, 0.02f) << c.dx;
        // dir.x holds the whole drag distance, but the knob goes no further out than the radius.
        EXPECT_NEAR(glm::length(pad->controllerBtn->position() - padPos), std::min(c.dx, pad->radius), 0.02f);
        runFor(0.3);
        EXPECT_NEAR(hero->localPosition().x, c.heroX, 0.03f) << c.dx;
        pad->onRelease();
        EXPECT_FALSE(pad->bMoveing);
        EXPECT_FALSE(pad->controllerBg->activeSelf());
    }
    // Without an event camera the press records the start but nothing steers.
    float before = hero->localPosition().x;
    pad->onPress({10, 10}, nullptr);
    pad->onDrag({300, 10}, nullptr);
    runFor(0.3);
    EXPECT_FLOAT_EQ(hero->localPosition().x, before);
}

}  // namespace
