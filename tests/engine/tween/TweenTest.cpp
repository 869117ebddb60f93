/*
 * Plays tweens and sequences through the real engine loop and checks the values they write, when
 * their callbacks run, and how they end: finished, killed, reset or gone with their target. A
 * typical test creates tweens whose setters write to local variables, steps a number of frames of
 * 0.1 s, and compares the variables with values worked out from the elapsed time. The engine and
 * the tween list are shared by all tests, so the fixture resets both around each one. The scene
 * tests at the end also reset the scene themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::instance().reset();
        Tweens::reset();
    }
    void TearDown() override {
        // Tweens still in the list hold callbacks that refer to locals of the test that has just
        // returned, so they must be dropped before the engine steps again.
        Tweens::reset();
        Engine::instance().reset();
    }
    // Steps whole frames of dt through the engine.
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) Engine::instance().step(dt);
    }
};
}  // namespace

TEST(Ease, KnownPoints) {
    struct Case {
        Ease ease;
        float t, expect;
    };
    // Unset is expected to match OutQuad: 1 - (1 - 0.5)^2 = 0.75. The Back curves leave the range
    // 0 to 1 on the way, for example -0.0877 for InBack at 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},    {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Unset, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutQuart, 0.5f, 0.9375f}, {Ease::InSine, 0.5f, 0.29289f},   {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InOutSine, 0.5f, 0.5f},   {Ease::InBack, 0.5f, -0.08770f},  {Ease::OutBack, 0.5f, 1.08770f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expect, 1e-4) << static_cast<int>(c.ease);
        // Whatever the curve does in between, it must start at 0 and end at 1, or a tween would
        // miss its end value.
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 1), 1);
    }
}

TEST_F(TweenTest, ValueReachesEndOnceAndCompletesOnce) {
    float v = 0;
    int completes = 0;
    auto t = Tweens::to<float>([&] { return v; }, [&](const float& x) { v = x; }, 10.0f, 1.0f);
    t->setEase(Ease::Linear).onComplete([&] { ++completes; });
    frames(1);  // starts this frame: 0.1 s in
    EXPECT_NEAR(v, 1.0f, 1e-4);
    frames(4);
    EXPECT_NEAR(v, 5.0f, 1e-4);
    // This runs 1.5 s past the end. The value must stop at 10 and the callback must not run again.
    frames(20);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(completes, 1);
    // The handle can still be queried after the tween has left the active list.
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, RelativeDelayAndYoyoLoops) {
    float v = 2;
    auto t = Tweens::to<float>([&] { return v; }, [&](const float& x) { v = x; }, 4.0f, 1.0f);
    // Relative makes 4 an offset, so the end is 2 + 4 = 6. With the delay, the first loop runs
    // from 0.5 s to 1.5 s and the way back ends at 2.5 s.
    t->setRelative(true);
    t->setEase(Ease::Linear).setDelay(0.5f).setLoops(2, LoopType::Yoyo);
    frames(5);  // 0.5 s: the delay is over, nothing moved yet
    EXPECT_FLOAT_EQ(v, 2.0f);
    frames(10);  // end of the first loop
    EXPECT_NEAR(v, 6.0f, 1e-4);
    frames(5);  // half way back
    EXPECT_NEAR(v, 4.0f, 1e-4);
    frames(10);
    EXPECT_NEAR(v, 2.0f, 1e-4);
    EXPECT_FALSE(t->isActive());
}

TEST_F(TweenTest, SequenceOrderOfAppendJoinInsertAndCallbacks) {
    std::vector<std::string> log;
    // The returned lambda copies the label, which would otherwise be gone when the callback runs,
    // and refers to the shared log.
    auto mark = [&](std::string s) { return [&log, s] { log.push_back(s); }; };
    float a = 0, b = 0, c = 0;
    auto seq = Tweens::sequence();
    auto ta = Tweens::value(0, 1, 1.0f, [&](float x) { a = x; });
    auto tb = Tweens::value(0, 1, 0.5f, [&](float x) { b = x; });
    auto tc = Tweens::value(0, 1, 0.5f, [&](float x) { c = x; });
    ta->onComplete(mark("a"));
    tb->onComplete(mark("b"));
    tc->onComplete(mark("c"));
    // On the timeline, a runs 0 to 1.0 and b joins it at 0. cb1 sits at 1.0, the interval extends
    // the end to 1.5, c is inserted at 0.2 to 0.7 without moving the end, and cb2 lands at 1.5.
    seq->append(ta)
        .join(tb)
        .appendCallback(mark("cb1"))
        .appendInterval(0.5f)
        .insert(0.2f, tc)
        .appendCallback(mark("cb2"));
    seq->onComplete(mark("seq"));
    EXPECT_NEAR(seq->duration(), 1.5f, 1e-5);
    frames(6);  // 0.6 s: b done (0.5), c running (started 0.2), a running
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_GT(a, 0);
    EXPECT_LT(a, 1);
    frames(5);  // 1.1 s
    // c ends at 0.7 and a at 1.0. cb1 shares that moment with a's completion but was appended
    // later, so it comes second.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a", "cb1"}));
    frames(5);  // 1.6 s
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a", "cb1", "cb2", "seq"}));
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 1);
    // Nested tweens do not play on their own.
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, LoopingSequenceRunsItsCallbacksEveryLoop) {
    int calls = 0;
    auto seq = Tweens::sequence();
    seq->appendInterval(0.25f).appendCallback([&] { ++calls; });
    seq->setLoops(3);
    // Three loops of 0.25 s end at 0.25, 0.5 and 0.75 s. Some ends fall inside a 0.1 s frame, and
    // each must still fire its callback once.
    frames(20);
    EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, AFinishedSequenceItemIsLeftAloneUntilThePlayheadComesBack) {
    float v = 0;
    int sets = 0;
    auto a = Tweens::value(0, 1, 0.2f, [&](float x) {
        v = x;
        ++sets;
    });
    a->setEase(Ease::Linear);
    auto seq = Tweens::sequence();
    seq->append(a).appendInterval(0.5f);
    // One loop lasts 0.2 + 0.5 = 0.7 s. The second runs backwards from 0.7 s to 1.4 s and
    // re-enters a at 1.2 s.
    seq->setLoops(2, LoopType::Yoyo);
    frames(3);  // 0.3 s: a ended at 0.2
    EXPECT_FLOAT_EQ(v, 1);
    int atEnd = sets;
    v = 5;  // something else moves the value meanwhile
    frames(3);
    EXPECT_FLOAT_EQ(v, 5);
    EXPECT_EQ(sets, atEnd);
    frames(3);  // 0.9 s: the second loop plays back from the end and shows a's end again
    EXPECT_FLOAT_EQ(v, 1);
    frames(4);  // 1.3 s: back inside a
    // At 1.3 s the playhead is 0.1 s into a's 0.2 s, hence 0.5.
    EXPECT_NEAR(v, 0.5f, 1e-3);
    frames(2);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_FALSE(seq->isActive());

    // A restarted sequence shows its finished items again, an instant one at once.
    float w = 0;
    // With zero duration there is no frame in between: the item goes straight to its end value.
    auto b = Tweens::value(0, 2, 0, [&](float x) { w = x; });
    auto again = Tweens::sequence();
    again->append(b).appendInterval(1.0f);
    frames(3);
    EXPECT_FLOAT_EQ(w, 2);
    w = 7;
    again->restart();
    // No frame is stepped after restart(), so the call itself has to apply the instant item.
    EXPECT_FLOAT_EQ(w, 2);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    float v = 0, w = 0;
    int completeV = 0, completeW = 0;
    auto tv = Tweens::value(0, 5, 1.0f, [&](float x) { v = x; });
    // The address of v serves only as a key to find the tween by, and kill(&v) below looks it up.
    tv->setTarget(nullptr).setTargetKey(&v).onComplete([&] { ++completeV; });
    auto tw = Tweens::value(0, 5, 1.0f, [&](float x) { w = x; });
    tw->setId("w").onComplete([&] { ++completeW; });
    frames(2);
    // The result is the number of tweens killed. With false, the value stays where it was and the
    // completion callback is not run.
    EXPECT_EQ(Tweens::kill(&v, false), 1);
    // With true, the tween first jumps to its end value and runs its completion callback.
    EXPECT_EQ(Tweens::killById("w", true), 1);
    EXPECT_LT(v, 5);
    EXPECT_EQ(completeV, 0);
    EXPECT_FLOAT_EQ(w, 5);
    EXPECT_EQ(completeW, 1);
    float before = v;
    frames(5);
    EXPECT_FLOAT_EQ(v, before);
    EXPECT_EQ(Tweens::kill(&v), 0);
}

TEST_F(TweenTest, GlobalPauseStopsTweensOnly) {
    float v = 0;
    int timerish = 0;
    // Counts frames in another phase, to show that the pause holds the tweens and not the engine:
    // 2 + 5 = 7.
    Engine::instance().addHook(FramePhase::Timers, [&] { ++timerish; });
    Tweens::value(0, 10, 1.0f, [&](float x) { v = x; })->setEase(Ease::Linear);
    frames(2);
    float at = v;
    Tweens::pauseAll();
    frames(5);
    EXPECT_FLOAT_EQ(v, at);
    EXPECT_EQ(timerish, 7);
    Tweens::playAll();
    frames(1);
    // One frame adds 0.1 * 10 = 1, so the five paused frames are not caught up.
    EXPECT_NEAR(v, at + 1.0f, 1e-4);
}

TEST_F(TweenTest, PausingOneTargetLeavesTheOthersRunning) {
    Object a, b;
    float va = 0, vb = 0;
    Tweens::value(0, 10, 1.0f, [&](float x) { va = x; })->setEase(Ease::Linear).setTarget(&a);
    Tweens::value(0, 10, 1.0f, [&](float x) { vb = x; })->setEase(Ease::Linear).setTarget(&b);
    frames(2);
    float atA = va, atB = vb;
    // Returns how many tweens were paused; only the one bound to a counts.
    EXPECT_EQ(Tweens::pause(&a), 1);
    frames(3);
    EXPECT_FLOAT_EQ(va, atA);
    EXPECT_NEAR(vb, atB + 3.0f, 1e-4);
    EXPECT_EQ(Tweens::play(&a), 1);
    frames(1);
    EXPECT_NEAR(va, atA + 1.0f, 1e-4);
    EXPECT_EQ(Tweens::pause(nullptr), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsSilentlyAndUnscaledIgnoresTimeScale) {
    // Allocated by hand so that the test decides when the target dies, with its tween still
    // unfinished.
    auto* owner = new Object();
    float v = 0, u = 0;
    int completes = 0;
    Tweens::value(0, 1, 1.0f, [&](float x) { v = x; })->setTarget(owner).onComplete([&] { ++completes; });
    Tweens::value(0, 1, 1.0f, [&](float x) { u = x; })->setUnscaled(true).setEase(Ease::Linear);
    // At scale 0 only the unscaled tween moves, reaching 0.3 after three frames.
    Engine::instance().clock().setTimeScale(0);
    frames(3);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_NEAR(u, 0.3f, 1e-4);
    delete owner;
    Engine::instance().clock().setTimeScale(1);
    // Two seconds would be enough to finish the 1 s tween. v still at 0 with no completion shows
    // that it went with its target.
    frames(20);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, TweenCreatedInACallbackStartsNextFrame) {
    float v = 0;
    Tweens::delay(0.1f, [&] { Tweens::value(0, 1, 0.2f, [&](float x) { v = x; })->setEase(Ease::Linear); });
    frames(1);  // the delay completes, the new tween waits
    EXPECT_FLOAT_EQ(v, 0);
    frames(1);
    // Its first frame covers 0.1 s of 0.2 s, giving 0.5.
    EXPECT_NEAR(v, 0.5f, 1e-4);
}

TEST_F(TweenTest, AResetFromACallbackEndsThePassAndTheNextTweensStillPlay) {
    float before = -1, after = -1;
    Tweens::value(0, 1, 1, [&](float x) { before = x; })->setEase(Ease::Linear);
    Tweens::delay(0.1f, [] { Tweens::reset(); });
    // These are created after the resetting tween and would play after it, so any write to after
    // means the pass went on over a cleared list.
    for (int i = 0; i < 8; ++i) Tweens::value(0, 1, 1, [&](float x) { after = x; });
    frames(1);  // the second tween resets: those behind it are gone unplayed
    EXPECT_NEAR(before, 0.1f, 1e-5);
    EXPECT_EQ(after, -1);
    EXPECT_EQ(Tweens::activeCount(), 0);
    float v = 0;
    Tweens::value(0, 1, 0.2f, [&](float x) { v = x; })->setEase(Ease::Linear);
    frames(1);
    EXPECT_NEAR(v, 0.5f, 1e-4);
    // Still 0.1 after another frame: the tween that had already played was removed by the reset
    // too.
    EXPECT_NEAR(before, 0.1f, 1e-5);
}

TEST_F(TweenTest, JumpEndsAtTargetAndShakeReturnsToRest) {
    // off starts away from zero, so the zero at the end must have been written by the shake.
    glm::vec3 pos(0), off(1);
    Tweens::jump([&] { return pos; }, glm::vec3(0, 0, 3), 0.5f, 3, 1.0f,
                 [&](const glm::vec3& p) { pos = p; });
    Tweens::shake(0.3f, glm::vec3(0.2f), 10, 90, true, [&](const glm::vec3& o) { off = o; });
    frames(2);
    EXPECT_GT(pos.y, 0);
    EXPECT_LE(glm::length(off), 0.2f * 1.5f + 1e-4);
    // At 1.2 s in total, both the 1 s jump and the 0.3 s shake are over.
    frames(10);
    EXPECT_NEAR(pos.z, 3, 1e-4);
    EXPECT_NEAR(pos.y, 0, 1e-4);
    EXPECT_FLOAT_EQ(glm::length(off), 0);
}

#include "engine/scene/Scene.h"
#include "engine/tween/SceneTweens.h"

TEST_F(TweenTest, SceneObjectTweensMoveRotateScaleAndDieWithTheObject) {
    // The fixture resets the engine and the tweens but not the scene, so this test clears it at
    // both ends.
    Scene::instance().reset();
    SceneObject* a = Scene::instance().createObject("a");
    SceneObject* b = Scene::instance().createObject("b");
    SceneTweens::localMoveX(a, 2.0f, 0.5f)->setEase(Ease::Linear);
    SceneTweens::scale(a, 3.0f, 0.5f);
    SceneTweens::rotate(a, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 0.5f);
    SceneTweens::localJumpBy(b, glm::vec3(0, 0, 3), 0.5f, 3, 1.0f);
    // 0.6 s finishes the three 0.5 s tweens on a but leaves the 1 s jump on b running, so b can be
    // destroyed in mid-tween.
    frames(6);
    EXPECT_NEAR(a->localPosition().x, 2.0f, 1e-4);
    EXPECT_NEAR(a->localScale().y, 3.0f, 1e-4);
    EXPECT_NEAR(glm::degrees(glm::angle(a->rotation())), 90.0f, 1e-2);
    EXPECT_TRUE(Tweens::isTweening(b));
    b->destroy();
    frames(10);  // the jump dies with b and never touches it
    EXPECT_FALSE(Tweens::isTweening(b));
    Scene::instance().reset();
}

TEST_F(TweenTest, APulseScalesToItsSizeAndBackToOneAndDiesWithTheObject) {
    Scene::instance().reset();
    SceneObject* a = Scene::instance().createObject("a");
    a->setLocalScale(glm::vec3(0.5f));
    SceneTweens::pulseScale(a, 1.2f, 0.3f);
    float top = 0;
    // Stepped one frame at a time because the peak is only visible between the start and the end.
    for (int i = 0; i < 8; ++i) {
        frames(1);
        top = std::max(top, a->localScale().x);
    }
    EXPECT_NEAR(top, 1.2f, 1e-3);
    // The pulse settles at 1, not at the 0.5 the object had before.
    EXPECT_NEAR(a->localScale().z, 1.0f, 1e-4);
    EXPECT_FALSE(Tweens::isTweening(a));

    SceneObject* b = Scene::instance().createObject("b");
    SceneTweens::pulseScale(b, 2.0f, 0.3f);
    frames(1);
    b->destroy();
    frames(10);
    EXPECT_FALSE(Tweens::isTweening(b));
    Scene::instance().reset();
}
