#include "SharedFixture.h"
#include "app/EngineSetup.h"
#include "app/Window.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "modes/shared/SteerPad.h"

namespace {

class SteerPadTest : public SharedFixture {
  protected:
    engine::Camera* cam = nullptr;
    void SetUp() override {
        SharedFixture::SetUp();
        engine::SceneObject* c = make("cam");
        c->setPosition(glm::vec3(0, 0, 10));
        c->setLocalEulerAngles(glm::vec3(0, 180, 0));
        cam = c->addComponent<engine::Camera>();
    }
    SteerPad* pad(const std::string& name, std::vector<float>& got) {
        engine::SceneObject* o = make(name);
        make("bg", o);
        make("btn", o);
        engine::SceneObject* hero = make(name + "hero");
        auto* p = o->addComponent<SteerPad>();
        p->controllerBg.reset(o->child(0));
        p->controllerBtn.reset(o->child(1));
        p->target.reset(hero);
        p->steer = [&got](float x) { got.push_back(x); };
        return p;
    }
    glm::vec2 screenOf(glm::vec3 world) const {
        glm::vec3 s = cam->worldToScreenPoint(world);
        return {s.x, engine::Camera::screenSize().y - s.y};
    }
};

TEST_F(SteerPadTest, EachPadKeepsItsOwnDragAndSteersFromWhereTheHeroStood) {
    std::vector<float> a, b;
    SteerPad* one = pad("one", a);
    SteerPad* two = pad("two", b);
    step();
    one->target->setLocalPosition(glm::vec3(0.4f, 0, 0));
    one->onPress(screenOf(glm::vec3(0)), cam);
    one->onDrag(screenOf(one->controllerBg->position() + cam->object()->right()), cam);  // 1 to the screen's right
    EXPECT_TRUE(one->bMoveing);
    EXPECT_FALSE(two->bMoveing);
    EXPECT_NEAR(one->dir.x, 1, 0.02f);
    EXPECT_EQ(two->dir, glm::vec3(0));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NEAR(a[0], 0.4f / SteerPad::kGain - 1, 0.02f);  // from the hero's request, not its place
    EXPECT_TRUE(b.empty());
    one->onRelease();
    EXPECT_FALSE(one->bMoveing);
}

TEST_F(SteerPadTest, AModeMayStepByThePixelDeltaOfEachEvent) {
    std::vector<float> got;
    SteerPad* p = pad("pad", got);
    p->stepOf = [](const SteerPad::Drag& d) { return d.pixelDelta.x * -0.125f; };
    step();
    p->onPress(glm::vec2(100, 500), cam);
    p->onDrag(glm::vec2(108, 500), cam);
    p->onDrag(glm::vec2(100, 520), cam);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FLOAT_EQ(got[0], -1.0f);
    EXPECT_FLOAT_EQ(got[1], 1.0f);
}

TEST_F(SteerPadTest, WithoutACameraTheKnobStaysAndNothingSteers) {
    std::vector<float> got;
    SteerPad* p = pad("pad", got);
    step();
    p->onPress(glm::vec2(100, 500), nullptr);
    p->onDrag(glm::vec2(150, 500), nullptr);
    EXPECT_TRUE(got.empty());
}

// The pad as the window drives it: mouse events through the window's conversion into the input queue,
// while the camera runs on with the hero as on a stage (the pad stays where the stage put it).
class SteerPadInWindow : public SharedFixture {
  protected:
    engine::SceneObject* carrier = nullptr;
    engine::SceneObject* hero = nullptr;
    engine::Camera* cam = nullptr;
    SteerPad* pad = nullptr;
    void SetUp() override {
        engine::Input::reset();
        SharedFixture::SetUp();
        engine::Input::install();
        EngineSetup::setScreenSize(576, 1024);
        carrier = make("playerParent");
        hero = make("player", carrier);
        hero->setLocalPosition(glm::vec3(0, 0.6f, 0));
        engine::SceneObject* c = make("mainCamera", make("nodeCamera", carrier));
        c->setLocalPosition(glm::vec3(0, 9.5f, 9));
        c->setLocalEulerAngles(glm::vec3(35, 180, 0));
        cam = c->addComponent<engine::Camera>();
        engine::SceneObject* o = make("moveController");
        make("bg", o);
        make("btn", o);
        pad = o->addComponent<SteerPad>();
        pad->controllerBg.reset(o->child(0));
        pad->controllerBtn.reset(o->child(1));
        pad->target.reset(hero);
        pad->camera = [this] { return cam; };
        pad->steer = [this](float x) { hero->setLocalPosition(glm::vec3(x, 0.6f, 0)); };
        step();
    }
    void TearDown() override {
        engine::Input::reset();
        SharedFixture::TearDown();
    }
    // One frame of a run at 10 units a second, after the window's event.
    void frame() {
        carrier->setPosition(carrier->position() + glm::vec3(0, 0, -10.0f / 60));
        step();
    }
    static void mouse(WindowEvent::Type t, float x, float y) { EngineSetup::feed(WindowEvent{t, x, y}); }
    float heroScreenX() const { return cam->worldToScreenPoint(hero->position()).x; }
};

TEST_F(SteerPadInWindow, AStillFingerHoldsTheHeroAndOneDragMovesItAlikeAnywhereOnTheScreen) {
    std::vector<float> moved;
    for (float x : {100.0f, 288.0f, 480.0f}) {
        hero->setLocalPosition(glm::vec3(0, 0.6f, 0));
        mouse(WindowEvent::PointerDown, x, 700);
        frame();
        // A finger held still for 1.5 s still reports its place now and then.
        for (int f = 0; f < 90; ++f) {
            if (f % 3 == 0) mouse(WindowEvent::PointerMove, x, 700);
            frame();
        }
        EXPECT_NEAR(hero->localPosition().x, 0, 0.01f) << "still at " << x;
        float before = heroScreenX();
        for (int px = 1; px <= 30; ++px) {  // 30 px to the right over half a second
            mouse(WindowEvent::PointerMove, x + px, 700);
            frame();
        }
        moved.push_back(hero->localPosition().x);
        EXPECT_GT(heroScreenX(), before + 20) << "dragged right from " << x;
        mouse(WindowEvent::PointerUp, x + 30, 700);
        frame();
        EXPECT_FALSE(pad->bMoveing);
    }
    EXPECT_GT(std::abs(moved[1]), 0.1f);
    EXPECT_NEAR(moved[0], moved[1], 0.01f);
    EXPECT_NEAR(moved[2], moved[1], 0.01f);
}

// The hero as every mode's runner takes the pad's request: kGain times it, within the road. A press
// starts from the request that holds the hero where it is, so touches without travel leave it there and
// a drag there and back brings it back, wherever it stood.
TEST_F(SteerPadInWindow, APressStartsFromTheHerosOwnRequest) {
    pad->steer = [this](float x) {
        hero->setLocalPosition(glm::vec3(SteerPad::steerTarget(x, false, 0, 0), 0.6f, 0));
    };
    auto drag = [&](std::vector<float> travel) {
        mouse(WindowEvent::PointerDown, 288, 700);
        frame();
        for (float t : travel) {
            mouse(WindowEvent::PointerMove, 288 + t, 700);
            frame();
        }
        mouse(WindowEvent::PointerUp, 288 + (travel.empty() ? 0 : travel.back()), 700);
        frame();
    };
    struct Case {
        float at;                   // the hero's x at the press
        std::vector<float> travel;  // the finger's pixels from the press, event by event; it ends back
    } cases[] = {
        {0.5f, {0, 0, 0}},  // no travel, three reports
        {-1.5f, {0}},
        {2.2f, {0, 0}},                   // at the road's edge
        {0.8f, {10, 20, 30, 20, 10, 0}},  // +d then -d
        {-0.8f, {-15, -30, -15, 0}},
        {1.0f, {40, 80, 120, 80, 40, 0}},  // past the road's edge and back
    };
    for (const auto& c : cases) {
        hero->setLocalPosition(glm::vec3(c.at, 0.6f, 0));
        for (int touch = 0; touch < 3; ++touch) {
            drag(c.travel);
            EXPECT_NEAR(hero->localPosition().x, c.at, 0.01f) << "from " << c.at << " touch " << touch;
        }
    }
    // A drag moves by the gain times its travel in road units: the same 30 px from two places.
    std::vector<float> moved;
    for (float at : {-0.5f, 0.5f}) {
        hero->setLocalPosition(glm::vec3(at, 0.6f, 0));
        drag({10, 20, 30});
        moved.push_back(hero->localPosition().x - at);
    }
    EXPECT_GT(std::abs(moved[0]), 0.05f);
    EXPECT_NEAR(moved[0], moved[1], 0.01f);
}

}  // namespace
