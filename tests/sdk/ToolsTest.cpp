/*
 * Checks the SDK's helper classes through their public calls: JSON reading, dates, random numbers,
 * timers, logging, storage, device identity, HTTP text and work queues. Each test runs on the
 * SdkTest fixture, whose step() moves the timers on and whose logged() looks up log lines. Timer
 * results therefore appear only after a step, while the work queue tests wait on real threads.
 * Storage and identity are shared between calls, so those tests call KVSdk::shutdown() to start
 * over or to drop pointers to local objects.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/Object.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/core/KVConfig.h"
#include "sdk/tools/KVAsyncQueue.h"
#include "sdk/tools/KVStorageManager.h"
#include "sdk/tools/KVTimer.h"
#include "sdk/tools/KVUserDevice.h"
#include "sdk/tools/KVWorkQueue.h"

using namespace KVSDK;
using sdktest::SdkTest;

class ToolsTest : public SdkTest {};

TEST_F(ToolsTest, JsonAccessorsFollowTheirTypeRules) {
    Json j = Json::parse(R"({"f":2.9,"n":-2.9,"s":"5","b":true,"big":4294967296,"i":7})");
    // The asked default is -1, so -1 in a column means the value was refused. getIntValue cuts
    // fractions toward zero (2.9 gives 2, -2.9 gives -2) while getParseIntValue refuses them. The
    // text "5" is not converted, and 4294967296, too large for a 32-bit int, is refused even as a
    // double.
    struct Case {
        const char* key;
        int intValue, parseInt;
        double dbl;
    } cases[] = {{"f", 2, -1, 2.9},   {"n", -2, -1, -2.9}, {"s", -1, -1, -1},      {"b", -1, -1, -1},
                 {"big", -1, -1, -1}, {"i", 7, 7, 7},      {"missing", -1, -1, -1}};
    for (auto& c : cases) {
        EXPECT_EQ(KVTools::getIntValue(&j, c.key, -1), c.intValue) << c.key;
        EXPECT_EQ(KVTools::getParseIntValue(&j, c.key, -1), c.parseInt) << c.key;
        EXPECT_DOUBLE_EQ(KVTools::getDoubleValue(&j, c.key, -1), c.dbl) << c.key;
    }
    EXPECT_EQ(KVTools::getStringValue(&j, "s").value_or("?"), "5");
    EXPECT_FALSE(KVTools::getStringValue(&j, "i"));
    EXPECT_FALSE(KVTools::getStringValue(nullptr, "s"));
    EXPECT_TRUE(KVTools::getBoolValue(&j, "b", false));
    EXPECT_FALSE(KVTools::getBoolValue(&j, "i", false));
}

TEST_F(ToolsTest, MondayOfTheWeekAndTimeTexts) {
    // kMonday is in milliseconds and the date calls take seconds. Six days on is Sunday, which
    // still belongs to the week begun on Monday the 21st, not to a new one.
    int64_t sunday = (sdktest::kMonday / 1000) + 6 * 86400;  // 2026-12-27
    EXPECT_EQ(KVTools::formatTime(KVTools::GetMondayDate(sunday), "yyyyMMdd"), "20261221");
    EXPECT_EQ(KVTools::formatTime(KVTools::GetMondayDate(sdktest::kMonday / 1000), "yyyyMMdd"), "20261221");
    EXPECT_EQ(KVTools::GetTime("yyyy-MM-dd HH:mm:ss"), "2026-12-21 10:00:00");
}

TEST_F(ToolsTest, RandomRanges) {
    EXPECT_EQ(KVTools::random(0, 0), 0);
    bool sawTop = false;
    for (int i = 0; i < 500; ++i) {
        int v = KVTools::random(5);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 5);
        sawTop |= v == 5;
        // The two forms treat their upper bound differently: random(5) includes 5, but random(2,
        // 4) excludes 4.
        int w = KVTools::random(2, 4);
        ASSERT_TRUE(w == 2 || w == 3);
    }
    EXPECT_TRUE(sawTop);
}

TEST_F(ToolsTest, TimerOfAGoneOwnerStopsWithoutRunningAndCannotRestart) {
    auto owner = std::make_unique<engine::Object>();
    int runs = 0, frames = 0;
    auto t = KVTimer::callLoop(
        0.1, [&] { ++runs; }, owner.get());
    auto f = KVTimer::callLoopFrame([&] { ++frames; });
    step(0.25);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(frames, 5);
    // With its owner destroyed, the loop must stay at two runs through the next half second.
    owner.reset();
    step(0.5);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(t->running());
    t->start();
    EXPECT_TRUE(logged("Timer已失效"));
    // One full second passes, yet the count rises only from 2 to 3: callLater fires once, and the
    // refused start() left the old loop stopped.
    auto once = KVTimer::callLater(0.1, [&] { ++runs; });
    step(1);
    EXPECT_EQ(runs, 3);
}

TEST_F(ToolsTest, InfoLinesOnlyWithTheDebugSwitchWarningsAlways) {
    KVLog::logInfo("T", "quiet");
    KVLog::logWarning("T", "loud");
    // Switching debug on affects later lines only; the earlier "quiet" line is not kept and
    // written afterwards.
    KVLog::setDebug(true);
    KVLog::logInfo("T", "now heard");
    EXPECT_FALSE(logged("quiet"));
    EXPECT_TRUE(logged("KVSDK/T: loud"));
    EXPECT_TRUE(logged("KVSDK/T: now heard"));
    EXPECT_EQ(KVLog::mask("ABCDEFGH"), "AB***(8)");
}

TEST_F(ToolsTest, StorageGivesDefaultsRefusesPathNamesAndKeepsTheFirstDelegate) {
    EXPECT_TRUE(KVStorageManager::setStorage("k", ""));
    // An empty stored text counts as no value, so the caller's default comes back.
    EXPECT_EQ(KVStorageManager::getStorage("k", "def"), "def");
    EXPECT_FALSE(KVStorageManager::setStorage("../escape", "x"));
    EXPECT_FALSE(KVStorageManager::writeFile("a/b", "x"));
    bool called = false;
    // The callback has to run before readFile returns, because the flag is checked straight
    // afterwards. A missing file arrives as an empty optional.
    KVStorageManager::readFile("missing", [&](const std::optional<std::string>& t) {
        called = true;
        EXPECT_FALSE(t);
    });
    EXPECT_TRUE(called);
    struct Mem : KVStorageInterface {
        std::optional<std::string> hook_getStorage(const std::string&) override { return "mem"; }
        bool hook_setStorage(const std::string&, const std::string&) override { return true; }
        void hook_readFile(const std::string&, ReadAction a) override { a(std::nullopt); }
        bool hook_writeFile(const std::string&, const std::string&) override { return true; }
        void hook_deleteFile(const std::string&) override {}
    } first, second;
    KVStorageManager::setStorageDelegate(&first, "first");
    KVStorageManager::setStorageDelegate(&second, "second");
    EXPECT_EQ(KVStorageManager::storageDelegate(), &first);
    KVSdk::shutdown();  // the delegates die with this scope
}

TEST_F(ToolsTest, GameFilesRoundTripThroughTheBackend) {
    EXPECT_TRUE(bridge.writeFile("record_game517", "{\"a\":\"1\"}"));
    std::string got = "unset";
    bridge.readFile("record_game517", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "{\"a\":\"1\"}");
    bridge.deleteFile("record_game517");
    // The variable still holds the old text here, so an empty result proves that the callback ran
    // for the deleted file.
    bridge.readFile("record_game517", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "");
}

TEST_F(ToolsTest, DeviceIdentityHasItsShapeAndSurvivesARestart) {
    config["s_sdk_rixa_channel_id"] = "";
    std::string id = KVUserDevice::uuid();
    // A UUID text has 36 characters, and the trailing underscore makes 37. Index 14 holds the
    // version digit and index 19 the variant digit.
    ASSERT_EQ(id.size(), 37u);
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    EXPECT_EQ(id.back(), '_');
    KVSdk::shutdown();
    EXPECT_EQ(KVUserDevice::uuid(), id);
    KVSdk::shutdown();
    // "[1]" is valid JSON but an array, and it must lead to a different id.
    KVStorageManager::setStorage(KVUserDevice::STORAGE_KEY, "[1]");
    EXPECT_NE(KVUserDevice::uuid(), id);
}

TEST_F(ToolsTest, ScrambledBodyKeepsItsLengthAndRoundTrips) {
    std::string body = "[{\"typeid\":\"517-7\",\"updata\":[\"中文\"]}]";
    std::string s = KVHttp::scramble(body);
    EXPECT_EQ(s.size(), body.size());
    EXPECT_NE(s, body);
    // Scrambling is its own inverse: a second pass restores the body, including its multi-byte
    // characters.
    EXPECT_EQ(KVHttp::scramble(s), body);
    EXPECT_EQ(KVHttp::scrambleKey(10), KVHttp::scrambleKey(10));
}

TEST_F(ToolsTest, QueryBuildingKeepsOrderAndEncodingKeepsValuesWhole) {
    EXPECT_EQ(KVHttp::buildUrl("http://h/p", {{"gameid", "1"}, {"version", "2"}}),
              "http://h/p?gameid=1&version=2");
    EXPECT_EQ(KVHttp::buildUrl("http://h/p", {}), "http://h/p");
    EXPECT_EQ(KVHttp::percentEncode("a&b=c d"), "a%26b%3Dc%20d");
}

TEST_F(ToolsTest, WorkQueuesProcessEveryItemWithinTheirLimit) {
    std::atomic<int> sum{0};
    {
        // The inner scope matters: nothing else waits for the items, so the queue's destructor
        // must finish them before the sum is read. 1 to 100 add up to 100 * 101 / 2 = 5050.
        KVWorkQueue<int> q;
        q.addUserWork([&](KVWorkQueue<int>&, const int& v) { sum += v; });
        for (int i = 1; i <= 100; ++i) q.EnqueueItem(i);
    }
    EXPECT_EQ(sum.load(), 5050);
    std::atomic<int> running{0}, peak{0}, done{0};
    {
        KVAsyncQueue q(2);
        for (int i = 0; i < 20; ++i) {
            q.addAsyncTask([&] {
                int now = ++running;
                int p = peak.load();
                // Raises the peak without a lock. A failed exchange reloads p, so the loop ends
                // once this task's count is stored or another thread has stored one at least as
                // high.
                while (now > p && !peak.compare_exchange_weak(p, now)) {
                }
                // Keeps the task counted as running for a moment, so that tasks overlap and a
                // broken limit would show in the peak.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                --running;
                ++done;
            });
        }
        while (done.load() < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(peak.load(), 2);
}

TEST_F(ToolsTest, TimersKeepRunningAfterAnEngineReset) {
    int runs = 0;
    KVTimer::callLater(0.1, [&] { ++runs; });
    engine::Engine::instance().reset();
    auto t = KVTimer::callLoop(0.1, [&] { ++runs; });
    step(0.3);
    // The one-shot timer adds at most one run, so reaching two needs the loop created after the
    // reset to tick.
    EXPECT_GE(runs, 2);
}
