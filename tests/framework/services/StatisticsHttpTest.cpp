/*
 * Runs GameStatisticsHttp's upload path against a loopback HTTP server. The fixture redirects the
 * static upload URL to that server, whose handler parses each accepted post into batches, and
 * run() steps the engine in 0.05 s frames until a condition holds. The tests set the upload
 * parameters, raise events, and then compare the cache, the save record and the received batches.
 * Another test dumps the collected data to a file in a temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/io/DataFolder.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/WebClient.h"
#include "engine/scene/Scene.h"
#include "framework/core/TimerList.h"
#include "framework/services/GameStatisticsHttp.h"
#include "support/FakeServices.h"

namespace {

using json = nlohmann::json;

struct StatisticsHttpTest : ::testing::Test {
    LoopbackServer srv;
    // httplib calls the handler on a thread of its own, so the handler and received() both take
    // this lock.
    std::mutex m;
    std::vector<json> batches;  // what the service received, one entry per upload
    // Answer of the handler. With anything but 200 the upload is not added to batches, so
    // received() counts accepted uploads only.
    int status = 200;

    void SetUp() override {
        engine::Engine::instance().reset();
        engine::Scene::instance().reset();
        TimerList::inst().reset();
        FakeServices::start();
        GameStatisticsHttp::reset();
        srv.server().Post(
            GameStatisticsHttp::UPLOAD_PATH, [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard<std::mutex> lock(m);
                res.status = status;
                // Parsing runs with exceptions off: a malformed body becomes a discarded value
                // that still counts as one entry.
                if (status == 200)
                    batches.push_back(json::parse(req.get_param_value("updata"), nullptr, false));
            });
        ASSERT_TRUE(srv.start());
        // The URL is static and outlives the fixture, so the old value is kept for TearDown.
        saved = GameStatisticsHttp::MULT_UPLOAD_SERVER_URL;
        GameStatisticsHttp::MULT_UPLOAD_SERVER_URL = srv.url(GameStatisticsHttp::UPLOAD_PATH);
    }
    void TearDown() override {
        GameStatisticsHttp::MULT_UPLOAD_SERVER_URL = saved;
        GameStatisticsHttp::reset();
        FakeServices::stop();
        engine::WebClient::instance().reset();
        TimerList::inst().reset();
        engine::Scene::instance().reset();
        engine::Engine::instance().reset();
    }
    size_t received() {
        std::lock_guard<std::mutex> lock(m);
        return batches.size();
    }
    // Frames of 1/20 s, for at least the given game time and until done() (real-time bound).
    bool run(
        double seconds, const std::function<bool()>& done = [] { return true; }) {
        // 0.5 s gives 10 frames; the check needs i >= 10, so eleven steps are taken, 0.55 s of
        // game time.
        int frames = static_cast<int>(seconds * 20);
        for (int i = 0; i < 4000; ++i) {
            engine::Engine::instance().step(0.05);
            if (i >= frames && done()) return true;
            // Game time runs ahead of real time, so this pause lets the real HTTP exchange
            // progress between frames.
            usleep(1000);
        }
        return false;
    }
    std::string saved;
};

TEST_F(StatisticsHttpTest, StaysOffUntilItHasAllParametersThenUploadsAfterASecond) {
    GameStatisticsHttp::onCommonEvent(70000, "0", "0", false);
    // One empty parameter, the channel, is enough to keep uploading off, and events raised until
    // then are dropped rather than cached.
    GameStatisticsHttp::setUploadParams("s1", "", "u1", "m5");
    GameStatisticsHttp::onCommonEvent(70000, "0", "0", false);
    EXPECT_FALSE(GameStatisticsHttp::enable);
    EXPECT_TRUE(GameStatisticsHttp::cached().empty());
    GameStatisticsHttp::setUploadParams("s1", "ch", "u1", "m5");
    ASSERT_TRUE(GameStatisticsHttp::enable);
    GameStatisticsHttp::onCommonEvent(70000, "a", "b", true);
    ASSERT_EQ(GameStatisticsHttp::cached().size(), 1u);
    const auto& rec = GameStatisticsHttp::cached()[0];
    EXPECT_EQ(rec.typeid_, "s1-7");
    ASSERT_EQ(rec.updata.size(), 10u);
    EXPECT_EQ(rec.updata[1], "u1");
    EXPECT_EQ(rec.updata[2], "m5");
    EXPECT_EQ(std::vector<std::string>(rec.updata.begin() + 3, rec.updata.end()),
              (std::vector<std::string>{"70000", "a", "b", "1.0.0", "sdk.ver", "ch", "1"}));
    // The record is in the save as soon as it is cached, before any upload.
    EXPECT_NE(FileRecord::getData(GameStatisticsHttp::KEY_ARR_DATA).value_or("").find("s1-7"),
              std::string::npos);
    run(0.5);
    EXPECT_EQ(received(), 0u);  // the timer waits a second
    ASSERT_TRUE(run(0.6, [&] { return received() == 1; }));
    EXPECT_EQ(batches[0].size(), 1u);
    EXPECT_EQ(batches[0][0]["typeid"], "s1-7");
    // The server counts a batch before the client has handled the answer, so the emptying of the
    // cache needs its own wait.
    EXPECT_TRUE(run(0.1, [] { return GameStatisticsHttp::cached().empty(); }));
    // More than ten records go out at once, in one batch.
    for (int i = 0; i < 11; ++i) GameStatisticsHttp::onAddItemAmount("2", i, "3", false);
    ASSERT_TRUE(run(0.1, [&] { return received() == 2; }));
    EXPECT_EQ(batches[1].size(), 11u);
    EXPECT_EQ(batches[1][0]["updata"][3], "2");
    EXPECT_EQ(batches[1][0]["updata"][4], "1");
}

TEST_F(StatisticsHttpTest, AFailedBatchIsKeptAndGoesOutInALaterRun) {
    status = 503;
    // The last parameter may be empty: the events below are still cached.
    GameStatisticsHttp::setUploadParams("s1", "ch", "u1", "");
    GameStatisticsHttp::onGameStart();
    GameStatisticsHttp::onVideoPointEvent("v9", "2", false);
    // At least 1.25 s pass, enough for the one-second timer to fire and meet the 503.
    ASSERT_TRUE(run(1.2, [] { return GameStatisticsHttp::cached().size() == 2; }));
    EXPECT_EQ(received(), 0u);
    // Written out before the resets, because the second half relies on reading the records back.
    FileRecord::flush();
    // The next run finds the records in the save record and sends them as soon as it is set up.
    GameStatisticsHttp::reset();
    FileRecord::reset();
    FileRecord::init(nullptr);
    status = 200;
    GameStatisticsHttp::setUploadParams("s1", "ch", "u1", "");
    ASSERT_TRUE(run(0.1, [&] { return received() == 1; }));
    ASSERT_EQ(batches[0].size(), 2u);
    EXPECT_EQ(batches[0][0]["typeid"], "s1-1");
    EXPECT_EQ(batches[0][0]["updata"][5], "game517");
    EXPECT_EQ(batches[0][1]["updata"][3], "v9");
}

TEST_F(StatisticsHttpTest, DumpGoesToTheLogAndToAFile) {
    // mkdtemp writes the final name into its argument, so this must be a writable array.
    char tmpl[] = "/tmp/gr_stats_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string root = engine::DataFolder::root();
    engine::DataFolder::setRoot(dir);
    GameStatistics::test_data = {{"b", 2}, {"a", 1}};
    GameStatisticsHttp::logAllData();
    auto text = engine::DataFolder::read("statistics.txt");
    ASSERT_TRUE(text);
    // Entries come out ordered by key, although b is given first.
    EXPECT_EQ(*text, "--- statistics start ---\n[a] [1]\n[b] [2]\n--- statistics end ---\n");
    GameStatistics::test_data.clear();
    engine::DataFolder::setRoot(root);
    std::filesystem::remove_all(dir);
}

}  // namespace
