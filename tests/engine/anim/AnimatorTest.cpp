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
