/*
 * Checks how HitPointBody turns hit points into a pile of segments, a number and a hit pulse. The
 * fixture wires a small body with four segments, a top, a turning part and a text, then the tests
 * call setHp or playHitPulse and read the scene objects.
 */
#include "SharedFixture.h"
#include "engine/render/TextMesh.h"
#include "modes/shared/HitPointBody.h"

namespace {

class Body : public engine::Component, public HitPointBody {
  public:
    // Writes the hit points directly, without the display update that setHp makes.
    void setUp(int hp) { hp_ = hp; }
};

class HitPointBodyTest : public SharedFixture {
  protected:
    Body* body = nullptr;
    engine::SceneObject* top = nullptr;
    engine::TextMesh* text = nullptr;
    void SetUp() override {
        SharedFixture::SetUp();
        engine::SceneObject* o = make("pillar");
        body = o->addComponent<Body>();
        for (int i = 0; i < 4; ++i) body->bedItems.emplace_back(make("seg" + std::to_string(i), o));
        top = make("top", o);
        body->topItem.reset(top);
        body->turnItem.reset(make("turn", o));
        engine::SceneObject* num = make("num", o);
        text = num->addComponent<engine::TextMesh>();
        body->numberScript.reset(num);
        body->initHp = 8;
        body->setUp(8);
    }
};

TEST_F(HitPointBodyTest, ThePileSinksAndTheNumberFollowsTheHitPoints) {
    // 3 of 8 hit points over 4 segments is 1.5, rounded up to 2. Starting hit points of 0 give no
    // segments instead of a division by zero.
    EXPECT_EQ(HitPointBody::segmentsShown(3, 8, 4), 2);  // ceil(1.5)
    EXPECT_EQ(HitPointBody::segmentsShown(5, 0, 4), 0);
    body->setHp(3);
    EXPECT_EQ(text->text, "3");
    EXPECT_TRUE(body->bedItems[2]->activeSelf());
    EXPECT_FALSE(body->bedItems[1]->activeSelf());
    EXPECT_FALSE(body->bedItems[0]->activeSelf());
    // Segments vanish from the front of the list, and the rest sink: the last sits at 0.14 and the
    // top at 0.28.
    EXPECT_NEAR(body->bedItems[3]->localPosition().y, 0.14f, 1e-5f);
    EXPECT_NEAR(top->localPosition().y, 0.28f, 1e-5f);
    body->setHp(-5);
    EXPECT_EQ(body->hp(), 0);
    EXPECT_EQ(text->text, "0");
    body->setHp(4);  // from 0 the body shows nothing new until it is refreshed
    EXPECT_EQ(text->text, "0");
}

TEST_F(HitPointBodyTest, AHitPulsesTheTurnItemAroundItsOwnScaleAtMostEveryTenthOfASecond) {
    engine::SceneObject* turn = body->turnItem.get();
    turn->setLocalScale(glm::vec3(2));
    // Moves the clock past the tenth of a second first, so the first pulse is let through.
    runFor(0.2);
    body->playHitPulse();
    auto first = body->hurtScale;
    body->playHitPulse();  // inside the gate: the same pulse plays on
    EXPECT_EQ(body->hurtScale, first);
    float peak = 0;
    for (int i = 0; i < 12; ++i) {
        step();
        peak = std::max(peak, turn->localScale().x);
    }
    // The pulse adds a twentieth of the item's own scale, 2 to 2.1, along x and leaves y alone.
    EXPECT_NEAR(peak, 2.1f, 0.02f);
    EXPECT_FLOAT_EQ(turn->localScale().y, 2.0f);
}

}  // namespace
