#include <gtest/gtest.h>

#include "framework/core/TimerList.h"
#include "framework/data/FileRecord.h"
#include "framework/services/FakeSdkBackend.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkBridge.h"

TEST(GameStatisticsOnce, OnceEventsAreSentOnceAlsoAcrossRuns) {
    auto* fake = FakeSdkBackend::install();
    SdkBridge::reset();
    SdkBridge::init();
    FileRecord::reset();
    FileRecord::init(nullptr);
    GameStatistics::reset();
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
    GameStatistics::statisCommonEventOnce("9002");
    auto sent = fake->sentNamed("/c/postTallyhub");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["data"][1], "9001");
    EXPECT_EQ(sent[1]["data"][1], "9002");
    FileRecord::reset();
    SdkBridge::reset();
    KVSdkMiddleware::reset();
    GameStatistics::reset();
}
