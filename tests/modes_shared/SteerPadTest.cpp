#include "SharedFixture.h"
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
    one->onDrag(screenOf(one->controllerBg->position() + glm::vec3(1, 0, 0)), cam);
    EXPECT_TRUE(one->bMoveing);
    EXPECT_FALSE(two->bMoveing);
    EXPECT_NEAR(one->dir.x, 1, 0.02f);
    EXPECT_EQ(two->dir, glm::vec3(0));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NEAR(a[0], 0.4f - 1, 0.02f);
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

}  // namespace
