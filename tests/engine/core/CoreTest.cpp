/*
 * Checks the basic services the engine runs on: frame phases and hooks, the clock, seeded random
 * numbers, weak references and the wall clock. The Engine is one shared instance, so its tests
 * reset it before adding hooks and again at the end, because the hooks capture locals of the test.
 * The wall clock override is likewise cleared before the real time is read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"

using namespace engine;

TEST(Engine, PhasesRunInOrderAndHooksAddedDuringAFrameWaitForTheNext) {
    Engine& e = Engine::instance();
    e.reset();
    std::vector<std::string> seen;
    bool added = false;
    e.addHook(FramePhase::LateUpdate, [&] { seen.push_back("late"); });
    // Order 5 runs after the default order, although this hook is registered before update1.
    e.addHook(
        FramePhase::Update, [&] { seen.push_back("update2"); }, 5);
    e.addHook(FramePhase::Update, [&] {
        seen.push_back("update1");
        // The flag lets the hook be added once only. Its order of -1 puts it first, but not until
        // the second step.
        if (!added)
            added = true, e.addHook(
                              FramePhase::Update, [&] { seen.push_back("added"); }, -1);
    });
    e.post([&] { seen.push_back("posted"); });
    e.step(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"posted", "update1", "update2", "late"}));
    seen.clear();
    e.step(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"added", "update1", "update2", "late"}));
    e.reset();
}

TEST(Engine, RemovedHookStopsAndThrowingHookDoesNotStopTheFrame) {
    Engine& e = Engine::instance();
    e.reset();
    int a = 0, b = 0;
    int id = e.addHook(FramePhase::Update, [&] { ++a; });
    e.addHook(FramePhase::Update, [] { throw std::runtime_error("boom"); });
    e.addHook(FramePhase::Update, [&] { ++b; });
    e.step(0.016);
    e.removeHook(id);
    // The first hook ran in one step and the last in both, hence 1 and 2, with the throwing hook
    // between them each time.
    e.step(0.016);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    e.reset();
}

TEST(Clock, ScaledAndUnscaledTime) {
    Clock c;
    c.setTimeScale(0.5);
    c.advance(0.1);
    c.advance(0.1);
    // Two steps of 0.1 at scale 0.5 give 0.1 scaled and 0.2 unscaled.
    EXPECT_NEAR(c.time(), 0.1, 1e-12);
    EXPECT_NEAR(c.unscaledTime(), 0.2, 1e-12);
    EXPECT_EQ(c.frameCount(), 2u);
    c.advance(10.0);  // a stall is clamped
    EXPECT_NEAR(c.unscaledDeltaTime(), c.maxDeltaTime(), 1e-12);
}

TEST(Random, SameSeedSameSequenceAndBothEndsReached) {
    Random a(42), b(42);
    bool lo = false, hi = false;
    for (int i = 0; i < 2000; ++i) {
        auto x = a.rangeInt(1, 3);
        EXPECT_EQ(x, b.rangeInt(1, 3));
        lo |= x == 1;
        hi |= x == 3;
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 3);
    }
    EXPECT_TRUE(lo && hi);
    EXPECT_EQ(a.rangeInt(5, 5), 5);
}

TEST(WeakRef, ReadsNullAfterDestroyOrMark) {
    auto* o = new Object();
    WeakRef<Object> r(o);
    EXPECT_EQ(r.get(), o);
    // The reference reads null from the mark on, while the memory is still allocated.
    o->markDestroyed();
    EXPECT_EQ(r.get(), nullptr);
    delete o;
    EXPECT_FALSE(r);
    auto* p = new Object();
    WeakRef<Object> q(p);
    delete p;
    EXPECT_EQ(q.get(), nullptr);
}

TEST(WallClock, OverrideAndLocalOffset) {
    // The source gives milliseconds: 259200500 becomes 259200 whole seconds, and the offset of
    // 28800 makes local time 288000.
    WallClock::setOverride([] { return int64_t(86400000) * 3 + 500; }, 8 * 3600);
    EXPECT_EQ(WallClock::nowUtcSeconds(), 86400 * 3);
    EXPECT_EQ(WallClock::nowLocalSeconds(), 86400 * 3 + 8 * 3600);
    WallClock::clearOverride();
    EXPECT_GT(WallClock::nowUtcSeconds(), 1600000000);
}
