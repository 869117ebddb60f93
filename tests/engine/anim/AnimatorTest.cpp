#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/SceneFixture.h"

using namespace engine;

using AnimatorTest = SceneFixture;

TEST_F(AnimatorTest, NamedStatesPerLayerPlayAndCrossFade) {
    SceneObject* o = scene().createObject("model");
    auto* a = o->addComponent<Animator>();
    a->addState("idle");
    a->addState("atk", 0, 0.5f, false);
    a->addState("wave", 1);
    EXPECT_EQ(a->currentState(0), "idle");
    EXPECT_TRUE(a->hasState(0, "atk"));
    EXPECT_FALSE(a->hasState(0, "wave"));
    EXPECT_FALSE(a->hasState(3, "idle"));

    EXPECT_TRUE(a->play("atk"));
    a->advance(2);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1);  // a one-shot state holds its end
    EXPECT_TRUE(a->crossFade("idle", 0.1f));
    EXPECT_EQ(a->currentState(), "idle");
    EXPECT_TRUE(a->isInTransition());
    a->advance(0.2f);
    EXPECT_FALSE(a->isInTransition());
    // Playing the current state again does not restart it unless a time is given.
    a->play("idle");
    EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-5);
    a->play("idle", 0, 0);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0);

    EXPECT_TRUE(a->play("wave"));  // found on layer 1
    EXPECT_EQ(a->currentState(1), "wave");
    EXPECT_EQ(a->currentState(0), "idle");
    EXPECT_FALSE(a->play("fly"));
    EXPECT_EQ(a->currentState(0), "idle");
}

TEST_F(AnimatorTest, ParticlesPlayStopAndExpire) {
    SceneObject* o = scene().createObject("fx");
    auto* p = o->addComponent<ParticleSystem>();
    EXPECT_TRUE(p->isPlaying());  // play on awake
    p->burstCount = 5;
    p->stop(true);
    p->play();
    EXPECT_EQ(p->particles().size(), 5u);
    p->simulate(0.5f);
    EXPECT_GT(p->particles().size(), 5u);
    p->simulate(0.6f);  // past the one-second duration: stops emitting
    EXPECT_FALSE(p->isPlaying());
    p->simulate(1.1f);
    EXPECT_TRUE(p->particles().empty());
    EXPECT_FALSE(p->isAliveNow());
}

TEST_F(AnimatorTest, ParticlesEmitAgeAndStopOnTheGameClock) {
    SceneObject* o = scene().createObject("fx");
    auto* p = o->addComponent<ParticleSystem>();
    p->stop(true);
    p->duration = 0.5f;
    p->emissionRate = 60;
    p->burstCount = 4;
    p->startLifetime = 0.4f;
    p->startSize = 0.2f;
    p->endSize = 2;
    p->startColor = {1, 0, 0, 1};
    p->endColor = {0, 0, 1, 0};
    p->play();
    step(6);  // 0.1 s: the burst and about six more
    ASSERT_GE(p->particles().size(), 9u);
    const auto& first = p->particles().front();
    EXPECT_NEAR(first.age, 0.1f, 1e-3);
    glm::vec4 c = p->colorOf(first);
    EXPECT_NEAR(c.r, 0.75f, 0.01f);  // a quarter through its life
    EXPECT_NEAR(c.a, 0.75f, 0.01f);
    EXPECT_NEAR(p->sizeOf(first), 0.25f, 0.01f);

    // A paused clock ages nothing and emits nothing.
    size_t n = p->particles().size();
    Engine::instance().clock().setTimeScale(0);
    step(30);
    EXPECT_EQ(p->particles().size(), n);
    EXPECT_NEAR(p->particles().front().age, 0.1f, 1e-3);
    Engine::instance().clock().setTimeScale(1);

    step(30);  // past the duration: emission stops, the last particles die out
    EXPECT_FALSE(p->isPlaying());
    step(30);
    EXPECT_TRUE(p->particles().empty());

    // Looping keeps emitting; stop ends it and lets the live ones expire.
    p->loop = true;
    p->play();
    step(60);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(p->particles().empty());
    EXPECT_LE(static_cast<int>(p->particles().size()), p->maxParticles);
    p->stop();
    step(30);
    EXPECT_FALSE(p->isAliveNow());
}

TEST_F(AnimatorTest, AnEffectShownAgainPlaysAgain) {
    SceneObject* o = scene().createObject("fx");
    auto* p = o->addComponent<ParticleSystem>();
    p->burstCount = 5;
    p->emissionRate = 0;
    p->stop(true);
    p->play();
    step(90);  // done
    EXPECT_FALSE(p->isAliveNow());
    o->setActive(false);
    o->setActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particles().size(), 5u);
}

TEST_F(AnimatorTest, StateClipsTurnTheNamedPartsAndCrossFadeBetweenPoses) {
    SceneObject* o = scene().createObject("figure");
    SceneObject* pose = o->createChild("pose");
    SceneObject* leg = pose->createChild("leg");
    leg->setLocalEulerAngles(glm::vec3(0, 90, 0));  // a rest turn the clip adds to
    auto* a = o->addComponent<Animator>();
    a->addState("idle");
    a->addState("run", 0, 1, true);
    a->addState("die", 0, 1, false);
    EXPECT_TRUE(a->addTrack(0, "run", {"pose/leg", {1, 0, 0}, {{0, 0}, {0.5f, 40}, {1, 0}}}));
    EXPECT_TRUE(a->addTrack(0, "die", {"pose", {1, 0, 0}, {{0, 0}, {1, -90}}}));
    EXPECT_FALSE(a->addTrack(0, "fly", {"pose", {1, 0, 0}, {{0, 0}}}));
    glm::quat rest = leg->localRotation();
    auto turnOf = [&](SceneObject* s, glm::quat base) {
        glm::quat d = glm::inverse(base) * s->localRotation();
        return glm::degrees(2 * std::atan2(d.x, d.w));  // about x
    };
    a->play("run");
    a->advance(0.25f);
    EXPECT_NEAR(turnOf(leg, rest), 20, 0.1);
    a->advance(0.25f);
    EXPECT_NEAR(turnOf(leg, rest), 40, 0.1);
    a->advance(0.75f);  // wraps: 0.25 into the next cycle
    EXPECT_NEAR(turnOf(leg, rest), 20, 0.1);

    // The idle state has no clip: the part goes back to rest; the one-shot die holds its end.
    a->play("idle");
    a->advance(0.1f);
    EXPECT_NEAR(turnOf(leg, rest), 0, 0.1);
    a->play("die");
    a->advance(3);
    EXPECT_NEAR(turnOf(pose, glm::quat(1, 0, 0, 0)), -90, 0.1);

    // Half-way through a cross-fade the pose is half-way between the two.
    a->crossFade("idle", 0.2f);
    a->advance(0.1f);
    EXPECT_NEAR(turnOf(pose, glm::quat(1, 0, 0, 0)), -45, 0.5);
    a->advance(0.2f);
    EXPECT_NEAR(turnOf(pose, glm::quat(1, 0, 0, 0)), 0, 0.1);
}
