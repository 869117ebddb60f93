#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "framework/core/Timer.h"

namespace {

using TimerTest = CoreFixture;

TEST_F(TimerTest, FirstFiringOneOrTwoFramesAfterAdding) {
    int fired = 0;
    // Added before the frame's timer update: joins at its end, fires on the next frame.
    Timer::callLater(0.001f, [&] { ++fired; });
    frames(1);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(3);
    EXPECT_EQ(fired, 1);  // one-shot
    // Added after the timer update of a frame (in Update): fires two frames later.
    int late = 0;
    int hook = engine::Engine::instance().addHook(engine::FramePhase::Update,
                                                  [&] { Timer::callLater(0.001f, [&] { ++late; }); });
    frames(1);
    engine::Engine::instance().removeHook(hook);
    frames(1);
    EXPECT_EQ(late, 0);
    frames(1);
    EXPECT_EQ(late, 1);
}

TEST_F(TimerTest, AtMostOncePerFrameAndTheKeptLeftover) {
    struct Case {
        float interval;
        double dt;
        int frames;
        int expected;
    };
    // Frame 1 only joins the list; time counts from frame 2.
    const Case cases[] = {
        {0.001f, 1.0 / 60, 11, 10},  // shorter than a frame: every frame
        {0.1f, 0.25, 5, 4},          // a long frame still fires once
        {0.05f, 0.035, 9, 5},        // leftovers up to 0.03 kept: fires in frames 3,4,6,7,9
        {0.05f, 0.09, 5, 4},         // never twice in one frame
        {0.1f, 0.07, 9, 4},          // 0.07, 0.14→0.04 dropped (>0.03), so every second frame
    };
    for (const auto& c : cases) {
        CoreFixture::resetAll();
        int n = 0;
        Timer::callLoop(c.interval, [&] { ++n; });
        frames(c.frames, c.dt);
        EXPECT_EQ(n, c.expected) << "interval " << c.interval << " dt " << c.dt;
    }
}

TEST_F(TimerTest, RunsOnRealTimeWhateverTheTimeScale) {
    engine::Engine::instance().clock().setTimeScale(0);
    int n = 0;
    Timer::callLoop(1.0f, [&] { ++n; });
    frames(1 + 60 * 3 + 5);
    EXPECT_EQ(n, 3);
}

TEST_F(TimerTest, RepeatCountsAndSelfStop) {
    int n = 0;
    Timer::callLoop(0.001f, 3, [&] { ++n; });
    int m = 0;
    Timer::callLoopFrame([&](Timer& t) {
        if (++m == 2) t.stop();
    });
    frames(10);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 2);
}

TEST_F(TimerTest, OneShotCanBeStartedAgainAndStartTwiceListsOnce) {
    int n = 0;
    auto t = Timer::callLater(0.001f, [&] { ++n; });
    t->start();  // already listed
    frames(3);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(t->isRunning());
    t->start();
    frames(3);
    EXPECT_EQ(n, 2);
}

TEST_F(TimerTest, OwnerBoundTimerStopsWhenTheOwnerDies) {
    std::vector<std::string> warnings;
    engine::Log::setSink([&](engine::LogLevel l, const std::string& m) {
        if (l == engine::LogLevel::Warn) warnings.push_back(m);
    });
    auto owner = std::make_unique<engine::Object>();
    int n = 0;
    auto t = Timer::callLoopFrame([&] { ++n; }, owner.get());
    frames(3);
    EXPECT_EQ(n, 2);
    owner.reset();
    frames(3);
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(t->isValid());
    t->start();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Timer已失效");

    // An owner already gone at creation: never calls back.
    engine::Object dead;
    dead.markDestroyed();
    int d = 0;
    Timer::callLoopFrame([&] { ++d; }, &dead);
    frames(3);
    EXPECT_EQ(d, 0);
}

TEST_F(TimerTest, ThrowingCallbackDoesNotStopOtherTimers) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    int n = 0;
    Timer::callLoopFrame([] { throw std::runtime_error("x"); });
    Timer::callLoopFrame([&] { ++n; });
    frames(3);
    EXPECT_EQ(n, 2);
}

}  // namespace
