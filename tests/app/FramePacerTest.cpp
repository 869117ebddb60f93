// The window's frame pacing on a scripted clock: the loop body "takes" its work time, the sleeper
// moves the clock on.
#include <gtest/gtest.h>

#include <vector>

#include "app/FramePacer.h"

namespace {
struct Loop {
    double t = 100.0;
    std::vector<double> sleeps;
    FramePacer pacer{60, [this] { return t; }, [this](double s) {
                         sleeps.push_back(s);
                         t += s;
                     }};
    // Runs frames whose work (drawing, and the swap when vsync holds it) takes work(i) seconds.
    template <typename Work>
    void run(int frames, Work work) {
        for (int i = 0; i < frames; ++i) {
            t += work(i);
            pacer.wait();
        }
    }
};
}  // namespace

TEST(FramePacer, AFastLoopWithoutVsyncRunsAtSixtyFramesASecond) {
    struct Case {
        double work;
    };
    for (Case c : {Case{0.0}, Case{0.001}, Case{0.012}}) {
        Loop l;
        l.run(1, [](int) { return 0.0; });  // the first frame sets the grid
        double start = l.t;
        l.run(600, [&](int) { return c.work; });
        EXPECT_NEAR(l.t - start, 10.0, 1e-6) << c.work;
    }
}

TEST(FramePacer, AVsyncedLoopIsNotSlowedFurther) {
    Loop l;
    l.run(1, [](int) { return 0.0; });
    l.sleeps.clear();
    double start = l.t;
    l.run(120, [](int) { return 1.0 / 60; });  // the swap already waits a frame
    EXPECT_NEAR(l.t - start, 2.0, 1e-6);
    for (double s : l.sleeps) EXPECT_LT(s, 1e-6);
}

TEST(FramePacer, ALateFrameIsCaughtUpOnceAndALongStallStartsANewGrid) {
    Loop l;
    l.run(1, [](int) { return 0.0; });
    double start = l.t;
    // Frame 5 takes 1.5 frames: frame 6 comes sooner, the grid keeps.
    l.run(10, [](int i) { return i == 5 ? 1.5 / 60 : 0.001; });
    EXPECT_NEAR(l.t - start, 10.0 / 60, 1e-6);
    // A stall of half a second: no burst of unpaced frames after it.
    size_t before = l.sleeps.size();
    l.run(5, [](int i) { return i == 0 ? 0.5 : 0.001; });
    ASSERT_EQ(l.sleeps.size() - before, 4u);
    for (size_t i = before; i < l.sleeps.size(); ++i) EXPECT_NEAR(l.sleeps[i], 1.0 / 60 - 0.001, 1e-6);
}

TEST(FramePacer, NoTargetRateNeverSleeps) {
    int slept = 0;
    FramePacer p(0, [] { return 1.0; }, [&](double) { ++slept; });
    for (int i = 0; i < 10; ++i) p.wait();
    EXPECT_EQ(slept, 0);
}
