// The window's record of its frame times: count, median, 99th percentile (nearest rank) and the frames
// over the 60 fps budget (16.67 ms), as logged at exit.
#include <gtest/gtest.h>

#include "app/FrameTimeLog.h"

TEST(FrameTimeLog, PercentilesByNearestRankAndFramesOverTheBudget) {
    struct Case {
        std::vector<double> ms;
        double p50, p99;
        size_t over;
    };
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i * 0.2);  // 0.2 .. 20 ms, shuffled below
    std::swap(hundred[3], hundred[97]);
    const Case cases[] = {
        {{10.0}, 10.0, 10.0, 0},
        // A frame of exactly the budget is on time; one a hair over is not.
        {{1000.0 / 60, 16.7001, 2.0}, 1000.0 / 60, 16.7001, 1},
        {hundred, 10.0, 19.8, 17},  // 16.8 .. 20.0 are over 16.7
    };
    for (const auto& c : cases) {
        FrameTimeLog log;
        for (double v : c.ms) log.add(v);
        EXPECT_EQ(log.count(), c.ms.size());
        EXPECT_DOUBLE_EQ(log.percentile(50), c.p50);
        EXPECT_DOUBLE_EQ(log.percentile(99), c.p99);
        EXPECT_EQ(log.over(1000.0 / 60), c.over);
    }
}

TEST(FrameTimeLog, SummaryNamesCountPercentilesAndLateFrames) {
    FrameTimeLog log;
    EXPECT_EQ(log.summary(), "frame times: 0 frames");
    for (double v : {8.0, 9.0, 30.0}) log.add(v);
    EXPECT_EQ(log.summary(), "frame times: 3 frames, p50 9.00 ms, p99 30.00 ms, 1 over 16.67 ms");
    log.setWallSeconds(0.06);
    EXPECT_EQ(log.summary(),
              "frame times: 3 frames, p50 9.00 ms, p99 30.00 ms, 1 over 16.67 ms, in 0.1 s (50.0 fps)");
}
