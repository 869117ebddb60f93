/*
 * Checks the statistics records from the game's command to the upload: their layout, level
 * durations, the bounded queue, and delivery through failures and a restart. Records are written
 * to a stored queue, which the tests read back directly, and batches leave it as engine time
 * advances. A batch stays stored until its answer confirms it, so refused or unanswered records
 * can be sent again. Durations come from the pinned wall clock, which some tests move by hand
 * without running frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "engine/net/LoopbackServer.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/core/KVSdkManager.h"
#include "sdk/statistics/KVStatisManager.h"
#include "sdk/statistics/KVStatisStorage.h"
#include "sdk/tools/KVHttp.h"
#include "sdk/tools/KVStorageManager.h"
#include "sdk/tools/KVUserDevice.h"

using namespace KVSDK;
using sdktest::SdkTest;

class StatisticsTest : public SdkTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first because it empties the configuration filled in below.
        SdkTest::SetUp();
        config = offlineConfig();
        config["i_sdk_tallyhub_mode"] = 1;
        config["s_sdk_version"] = "9.9";
        config["s_sdk_rixa_version"] = "1.0";
    }
    std::vector<Json> queued() {
        std::vector<Json> out;
        // The queue is a JSON array of texts, each of them a JSON record, so it is parsed twice.
        // The oldest record comes first.
        Json arr = Json::parse(KVStorageManager_get());
        for (auto& t : arr) out.push_back(Json::parse(t.get<std::string>()));
        return out;
    }
    static std::string KVStorageManager_get();
};

std::string StatisticsTest::KVStorageManager_get() {
    return KVSDK::KVStorageManager::getStorage(KVStatisStorage::storageKey, "[]");
}

TEST_F(StatisticsTest, RecordsMergeTheSdkTextsAtTheirPositions) {
    ASSERT_TRUE(start());
    std::string uuid = KVUserDevice::uuid();
    const std::string t = "2026-12-21 10:00:00";
    // The version, SDK version and channel texts go in before the game's last value: "52001",
    // "p1", "p2", "0" is stored as "52001", "p1", "p2", "1.0", "9.9", "ch1", "0", after the time,
    // the uuid and an empty field.
    send("/c/postTallyhub", Json::array({"commonEvent", "52001", "p1", "p2", "0"}));
    send("/c/postTallyhub", Json::array({"levelStart", "30001", "0", "1"}));
    send("/c/postTallyhub", Json::array({"commonEvent", "only", "two"}));
    auto q = queued();
    // Three records are the one written by the start itself plus the two complete events; the
    // event with too few values is only logged.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0]["typeid"], "517-1");
    EXPECT_EQ(q[0]["updata"][0], t);
    EXPECT_EQ(q[0]["updata"][1], uuid);
    EXPECT_EQ(q[0]["updata"].size(), 17u);
    EXPECT_EQ(q[1].dump(), Json({{"typeid", "517-7"},
                                 {"updata", {t, uuid, "", "52001", "p1", "p2", "1.0", "9.9", "ch1", "0"}}})
                               .dump());
    EXPECT_EQ(q[2]["updata"].dump(), Json({t, uuid, "", "30001", "0", "1.0", "9.9", "ch1", "1"}).dump());
    EXPECT_TRUE(logged("GAME上传占位出错"));
}

TEST_F(StatisticsTest, LevelDurationsAndTheirLimits) {
    ASSERT_TRUE(start());
    // 1000 seconds is the longest duration reported as measured; 1001 already gives "0".
    struct Case {
        int seconds;
        const char* duration;
    } cases[] = {{1000, "1000"}, {1001, "0"}, {7, "7"}};
    int n = 0;
    for (auto& c : cases) {
        std::string level = "lv" + std::to_string(n++);
        send("/c/postTallyhub", Json::array({"levelStart", level, "0", "0"}));
        send("/c/postTallyhub", Json::array({"levelStart", level, "0", "0"}));  // refused: already open
        // Only the wall clock moves, no frame runs, so no upload can take records from the queue
        // meanwhile.
        now_ += c.seconds * 1000LL;
        send("/c/postTallyhub",
             Json::array({"levelComplete", level, "2", "0", "0", "0", "0", "0", "0", "0"}));
        send("/c/postTallyhub",
             Json::array({"levelComplete", level, "1", "0", "0", "0", "0", "0", "0", "0"}));
        auto q = queued();
        ASSERT_GE(q.size(), 2u);
        EXPECT_EQ(q[q.size() - 2]["updata"][11], c.duration) << c.seconds;  // "2" keeps the level open
        EXPECT_EQ(q.back()["updata"][11], c.duration) << c.seconds;         // counted from the same start
    }
    EXPECT_TRUE(logged("该关卡已经开始"));
}

TEST_F(StatisticsTest, PauseReportsOnlineTimeAndResumeRebasesOpenLevels) {
    ASSERT_TRUE(start());
    send("/c/postTallyhub", Json::array({"levelStart", "L", "0", "1"}));
    now_ += 60000;
    KVSdkManager::OnApplicationFocus(false);
    auto q = queued();
    // Losing focus appends two records in this order: the online time, 60 seconds here, and then
    // the pause event.
    ASSERT_GE(q.size(), 2u);
    EXPECT_EQ(q[q.size() - 2]["typeid"], "517-6");
    EXPECT_EQ(q[q.size() - 2]["updata"][4], "60");
    EXPECT_EQ(q.back()["updata"][4], "pause");
    now_ += 500000;
    KVSdkManager::OnApplicationFocus(true);
    now_ += 5000;
    send("/c/postTallyhub", Json::array({"levelComplete", "L", "1", "0", "0", "0", "0", "0", "0", "0"}));
    // Only the 5 seconds since the resume count; neither the 60 before the pause nor the 500 in
    // the background are included.
    EXPECT_EQ(queued().back()["updata"][11], "5");
}

TEST_F(StatisticsTest, SwitchedOffRefusesNewRecords) {
    config["i_sdk_tallyhub_mode"] = 0;
    ASSERT_TRUE(start());
    send("/c/postTallyhub", Json::array({"commonEvent", "a", "b", "c", "0"}));
    // Zero also shows that the start wrote no record of its own, as it does when the mode is on.
    EXPECT_EQ(KVStatisStorage::cacheNum(), 0);
}

TEST_F(StatisticsTest, QueueIsBoundedOldestRecordsGiveWay) {
    // Three more than fit, so indexes 0 to 2 are dropped and the record at index 3 becomes the
    // oldest.
    std::vector<std::string> many(KVStatisStorage::MAX_RECORDS + 3, "{}");
    many[3] = "oldest kept";
    KVStatisStorage::saveItems(many);
    EXPECT_EQ(KVStatisStorage::cacheNum(), static_cast<int>(KVStatisStorage::MAX_RECORDS));
    EXPECT_EQ(KVStatisStorage::popItems(1)[0], "oldest kept");
    EXPECT_TRUE(logged("dropped the 3 oldest records"));
}

// A statistics server that refuses every other request before storing anything.
TEST_F(StatisticsTest, EveryRecordArrivesOnceThroughRefusalsAndARestart) {
    LoopbackServer server;
    // The handler runs on a server thread, so the map and the counters it shares with the test
    // body are guarded.
    std::mutex m;
    std::map<std::string, int> seen;
    int requests = 0;
    bool headerOk = true;
    server.server().Post("/batchdataupload", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(m);
        headerOk &= req.get_header_value("isEncrypt") == "1";
        // Requests 0, 2, 4 and so on fail before anything is counted, so a record can reach the
        // map only through an accepted batch.
        if (requests++ % 2 == 0) {
            res.status = 500;
            return;
        }
        // Applying scramble to the received body gives back the plain JSON.
        Json batch = Json::parse(KVHttp::scramble(req.body));
        for (auto& rec : batch) {
            // Records the SDK adds itself are skipped; index 3 holds the event's first value, "m0"
            // to "m229", which identifies it.
            if (rec["typeid"] == "517-7") seen[rec["updata"][3].get<std::string>()]++;
        }
        res.set_content("{}", "application/json");
    });
    ASSERT_TRUE(server.start());
    config["s_sdk_tallyhub_url"] = server.url("/batchdataupload");
    ASSERT_TRUE(start());
    const int total = 230;
    for (int i = 0; i < total; ++i)
        send("/c/postTallyhub", Json::array({"commonEvent", "m" + std::to_string(i), "a", "b", "0"}));
    auto count = [&] {
        std::lock_guard<std::mutex> lock(m);
        return seen.size();
    };
    // Up to the first accepted batch, then a restart with the rest still stored.
    while (count() == 0) {
        // Five seconds of engine time let a batch go out; the wait then gives its answer real time
        // to arrive before the next round.
        step(5);
        ASSERT_TRUE(waitFor([] { return KVStatisStorage::inFlight() == 0; }));
    }
    KVSdk::shutdown();
    replies.clear();
    ASSERT_TRUE(start());
    // The round limit turns records that never arrive into a failed count below instead of an
    // endless loop.
    for (int round = 0; round < 20 && count() < static_cast<size_t>(total); ++round) {
        step(5);
        ASSERT_TRUE(waitFor([] { return KVStatisStorage::inFlight() == 0; }));
    }
    // Taken only after the last call of count(), which locks the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(m);
    EXPECT_TRUE(headerOk);
    ASSERT_EQ(seen.size(), static_cast<size_t>(total));
    for (auto& [id, n] : seen) EXPECT_EQ(n, 1) << id;
}

TEST_F(StatisticsTest, RemoteConfigurationFailuresAreReportedFiveTimesCutTo120Characters) {
    ASSERT_TRUE(start());
    // The start already queued something, so the limit is measured as growth: seven reports may
    // add only five records.
    int before = KVStatisStorage::cacheNum();
    std::string longText(200, 'x');
    for (int i = 0; i < 7; ++i) KVStatisManager::reportRixaResultWithFailMsg("", longText);
    EXPECT_EQ(KVStatisStorage::cacheNum(), before + 5);
    EXPECT_EQ(queued().back()["updata"][7], std::string(120, 'x'));
    // The cut counts characters, not bytes: each of these takes three bytes in UTF-8, and two of
    // them survive whole.
    EXPECT_EQ(KVTools::cutChars("中文字", 2), "中文");
}

TEST_F(StatisticsTest, BatchWithoutAnswerIsSentAgainAndALateAnswerChangesNothing) {
    // Keeps the completion callbacks instead of answering, so the test decides when, and in which
    // order, each batch is answered.
    struct Held : KVHttpTransport {
        std::vector<Done> pending;
        void send(const KVHttpRequest&, Done done) override { pending.push_back(done); }
    };
    auto held = std::make_shared<Held>();
    KVHttp::setTransport(held);
    config["s_sdk_tallyhub_url"] = "http://127.0.0.1:9/batchdataupload";
    ASSERT_TRUE(start());
    send("/c/postTallyhub", Json::array({"commonEvent", "a", "b", "c", "0"}));
    step(5.0);
    ASSERT_EQ(held->pending.size(), 1u);
    step(20.0);
    EXPECT_EQ(held->pending.size(), 1u);  // one batch at a time
    // 25 seconds without an answer did not cause a second send, but after 70 in total the batch is
    // given up and sent again.
    step(45.0);
    ASSERT_EQ(held->pending.size(), 2u);
    held->pending[0](true, "{}");  // the first, given up, answers late
    // The start's record and the event are both still stored, because the late answer belongs to a
    // batch no longer awaited. Only the answer to the second send removes them.
    EXPECT_EQ(KVStatisStorage::cacheNum(), 2);
    held->pending[1](true, "{}");
    EXPECT_EQ(KVStatisStorage::cacheNum(), 0);
}
