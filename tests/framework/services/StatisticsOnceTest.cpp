/*
 * Checks that a once-event id is posted a single time, even across a simulated restart that
 * flushes, resets and reloads the save.
 */
#include <gtest/gtest.h>

#include "framework/core/TimerList.h"
#include "support/FakeServices.h"

TEST(GameStatisticsOnce, OnceEventsAreSentOnceAlsoAcrossRuns) {
    auto* fake = FakeServices::start();
    GameStatistics::init();
    GameStatistics::statisCommonEventOnce("9001");
    GameStatistics::statisCommonEventOnce("9001");
    FileRecord::flush();
    // next run
    FileRecord::reset();
    FileRecord::init(nullptr);
    GameStatistics::reset();
    GameStatistics::init();
    GameStatistics::statisCommonEventOnce("9001");
    // A fresh id shows that sending still works after the restart.
    GameStatistics::statisCommonEventOnce("9002");
    auto sent = fake->sentNamed("/c/postTallyhub");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["data"][1], "9001");
    EXPECT_EQ(sent[1]["data"][1], "9002");
    FakeServices::stop();
}
