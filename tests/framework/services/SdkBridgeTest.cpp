/*
 * Checks the message bridge in both directions: commands must leave as cmd/data JSON envelopes,
 * and reply text must reach the handler registered for its cmd or be logged and dropped. The
 * SdkBridgeTest cases run over FakeSdkBackend, which stores sent strings and pushes replies
 * through the callback it received at init. Two further tests use AndroidBridge directly, one for
 * its files and one for replies delivered through the host interop. The statistics test follows
 * the same command path and compares the posted arrays.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/host/HostInterop.h"
#include "engine/io/DataFolder.h"
#include "framework/services/AndroidBridge.h"
#include "framework/services/FakeSdkBackend.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/KVAndroidBridge.h"
#include "framework/services/LogCapture.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/ServiceHooks.h"

using Json = nlohmann::ordered_json;

namespace {
struct SdkBridgeTest : ::testing::Test {
    // Not owned here: install() moves the fake into the middleware and returns this plain pointer
    // to it.
    FakeSdkBackend* fake = nullptr;
    void SetUp() override {
        // The fake must be installed before init(), because init hands the start and reply
        // callbacks to whichever backend is in place at that time.
        SdkBridge::reset();
        fake = FakeSdkBackend::install();
        SdkBridge::init();
    }
    void TearDown() override {
        SdkBridge::reset();
        KVSdkMiddleware::reset();
        ServiceHooks::reset();
        GameStatistics::reset();
    }
};
}  // namespace

TEST_F(SdkBridgeTest, InitStartsTheBackendOnceAndCommandsGoOutAsEnvelopes) {
    // The fake reports its start result, true by default, from inside initSDK, so the answer is
    // already there when SetUp ends.
    EXPECT_TRUE(SdkBridge::isAllowStartGame());
    SdkBridge::init();
    EXPECT_EQ(fake->inits, 1);
    // A command without an argument carries null as data, while an empty object stays {}; the two
    // differ for the receiver.
    SdkBridge::sendToSdk("/c/setVersion");
    SdkBridge::sendToSdk("/c/jumpLeisureSubject", Json::object());
    SdkStruct::C_openShare share;
    share.userData = "u1";
    SdkBridge::sendToSdk("/c/openShare", share);
    SdkBridge::sendToSdk("/c/phoneVibrate", SdkStruct::C_vibrate{"short", "light", Json(3)});
    ASSERT_EQ(fake->sent.size(), 4u);
    EXPECT_EQ(fake->sent[0], R"({"cmd":"/c/setVersion","data":null})");
    EXPECT_EQ(fake->sent[1], R"({"cmd":"/c/jumpLeisureSubject","data":{}})");
    // Compared as text, so member order counts too. Members left unset go out as null instead of
    // being left out.
    EXPECT_EQ(
        fake->sent[2],
        R"({"cmd":"/c/openShare","data":{"title":null,"content":null,"imagePath":null,"url":null,"userData":"u1"}})");
    EXPECT_EQ(fake->sent[3],
              R"({"cmd":"/c/phoneVibrate","data":{"type":"short","intensity":"light","userData":3}})");
}

TEST_F(SdkBridgeTest, RepliesReachTheirTypedHandlerWithDefaultsForMissingMembers) {
    std::vector<SdkStruct::R_shareResult> got;
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult",
                                                     [&](const auto& r) { got.push_back(r); });
    // The first registration for a cmd stays in force; this second handler would fail the test if
    // it ever ran.
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult", [&](const auto&) { FAIL(); });
    fake->reply("/c/shareResult", {{"code", 1}, {"msg", "ok"}, {"userData", "me"}, {"extra", 9}});
    // Neither problem stops the delivery: the handler still runs, with code 0 and an empty
    // userData. The unknown member "extra" in the reply above is ignored as well.
    fake->reply("/c/shareResult", {{"userData", 5}});  // missing code, mistyped userData
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, 1);
    EXPECT_EQ(got[0].userData, "me");
    EXPECT_EQ(got[1].code, 0);
    EXPECT_EQ(got[1].userData, "");
}

TEST_F(SdkBridgeTest, MalformedRepliesAreLoggedAndDropped) {
    int calls = 0;
    SdkBridge::registerCmd<SdkStruct::R_openAdvResult>("/c/openAdvResult", [&](const auto& r) {
        ++calls;
        // The exception must not leave the bridge. It ends as a log line, and the handler stays
        // registered for the reply sent after the loop.
        if (r.code == 7) throw std::runtime_error("handler broke");
    });
    // Each pair holds a reply and a part of the log line it must cause. A cmd that is not text
    // counts as missing, and so does data that is null. The array [1,2] passes those checks but
    // fails before the handler body runs, which is why calls is only 1 after the loop.
    const std::pair<std::string, std::string> cases[] = {
        {"{not json", "解析sdk消息失败:"},
        {R"({"data":{}})", "消息没有cmd字段."},
        {R"({"cmd":5,"data":{}})", "消息没有cmd字段."},
        {R"({"cmd":"/c/openAdvResult"})", "消息没有data字段."},
        {R"({"cmd":"/c/openAdvResult","data":null})", "消息没有data字段."},
        {R"({"cmd":"/c/unknownResult","data":{}})", "can't find callback with cmd: /c/unknownResult"},
        {R"({"cmd":"/c/openAdvResult","data":[1,2]})", "执行cmd:[/c/openAdvResult]异常"},
        {R"({"cmd":"/c/openAdvResult","data":{"code":7}})", "执行cmd:[/c/openAdvResult]异常"},
        {"[]", "消息没有cmd字段."},
    };
    for (const auto& [text, line] : cases) {
        // A new capture for each case, so a line logged for an earlier reply cannot satisfy this
        // check.
        LogCapture log;
        fake->reply(text);
        EXPECT_TRUE(log.has(line)) << text;
    }
    EXPECT_EQ(calls, 1);  // only the throwing handler ran
    fake->reply("/c/openAdvResult", {{"code", 1}});
    EXPECT_EQ(calls, 2);
}

// A reply that does not parse is logged shortened, never split inside a character.
TEST_F(SdkBridgeTest, AnUnparseableReplyIsLoggedShortened) {
    // The string and the object are never closed, so parsing fails with over 100,000 bytes of text
    // at hand.
    std::string huge = "{\"cmd\":\"" + std::string(100000, 'x');
    std::vector<std::string> lines;
    engine::Log::setSink([&](engine::LogLevel, const std::string& m) { lines.push_back(m); });
    SdkBridge::recieveFromSdk(huge);
    // The sink refers to the local vector, so it has to be removed before that vector goes out of
    // scope.
    engine::Log::setSink(nullptr);
    size_t longest = 0;
    for (const auto& l : lines) longest = std::max(longest, l.size());
    EXPECT_LT(longest, 1000u);
    // Each of these characters takes three bytes in UTF-8, six in all. A limit of 4 falls inside
    // the second one, so the cut moves back to byte 3 and the full size is appended.
    EXPECT_EQ(SdkBridge::shortened("短短", 4), "短... (6 bytes)");
    EXPECT_EQ(SdkBridge::shortened("ok"), "ok");
}

TEST_F(SdkBridgeTest, ChannelInfoRecordReadsNestedLists) {
    SdkStruct::R_channelInfoResult got;
    SdkBridge::registerCmd<SdkStruct::R_channelInfoResult>("/c/channelInfoResult",
                                                           [&](const auto& r) { got = r; });
    // rixaInfo is JSON carried as text, not a nested object. The braces {{2, 100}} build an array
    // holding the array [2, 100]; with a string in first place the inner pair would become an
    // object member instead.
    fake->reply("/c/channelInfoResult",
                {{"isThirdExit", true},
                 {"appName", "Demo"},
                 {"rixaInfo", R"({"b_stage_b":"0"})"},
                 {"jumpInfo", Json::array({{{"index", "3"}, {"rewards", {{2, 100}}}}})}});
    EXPECT_TRUE(got.isThirdExit);
    EXPECT_FALSE(got.isShareEnabled);
    EXPECT_EQ(got.appName, "Demo");
    ASSERT_EQ(got.jumpInfo.size(), 1u);
    EXPECT_EQ(got.jumpInfo[0].rewards, (std::vector<std::vector<int>>{{2, 100}}));
}

TEST(AndroidBridgeFiles, MissingFileReadsEmptyAtOnceAndNamesStayInTheFolder) {
    engine::DataFolder::setRoot(testing::TempDir() + "gr_android_bridge");
    AndroidBridge b;
    b.initSDK(nullptr, nullptr);
    // An optional tells a callback that never ran from one that delivered empty text.
    std::optional<std::string> got;
    b.readFile("never_written", [&](const std::string& t) { got = t; });
    // Checked right after the call, so the callback has to run before readFile returns.
    EXPECT_EQ(got, "");
    EXPECT_TRUE(b.writeFile("f", "abc"));
    EXPECT_TRUE(engine::DataFolder::exists(".rd", "f"));
    b.readFile("f", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "abc");
    // A name that climbs out of the folder is refused with false instead of being written
    // elsewhere.
    EXPECT_FALSE(b.writeFile("../escape", "x"));
    b.deleteFile("f");
    b.readFile("f", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "");
    engine::DataFolder::setRoot("");
    KVAndroidBridge::reset();
}

TEST(AndroidBridgeHost, WithoutAHostClassCommandsAreDroppedAndRepliesStillArrive) {
    engine::Engine::instance().reset();
    engine::HostInterop::reset();
    KVAndroidBridge::reset();
    std::vector<std::string> replies;
    AndroidBridge b;
    bool started = false;
    b.initSDK([&](bool ok) { started = ok; }, [&](const std::string& t) { replies.push_back(t); });
    // The start counts as successful even with no host class present, and the request below simply
    // has no receiver.
    EXPECT_TRUE(started);
    b.request(R"({"cmd":"/c/setVersion","data":null})", nullptr);
    engine::HostInterop::deliver("KVAndroidBridge", "hostToGame", "reply1");
    // The reply is looked for only after one engine step, so the test does not require it to
    // arrive inside deliver().
    engine::Engine::instance().step(0.016);
    EXPECT_EQ(replies, (std::vector<std::string>{"reply1"}));
    KVAndroidBridge::reset();
    engine::HostInterop::reset();
}

TEST_F(SdkBridgeTest, StatisticsReportLayouts) {
    bool guiding = false;
    ServiceHooks::isGuiding = [&] { return guiding; };
    const std::vector<std::string> extras{"e1"};
    const std::vector<std::string> none;
    GameStatistics::statisCommonEvent("52001");
    GameStatistics::statisOnStageStart("30001", "0", &none);
    GameStatistics::statisOnStageEnd("30001", "1", "0");
    GameStatistics::statisOnAddItemAmount("2", 15, "3");
    GameStatistics::statisOnSubItemAmount("3", 2, "2");
    const std::string shop = "s9";
    // A null id is posted as empty text, and the amount -5 is posted without its sign as "5".
    GameStatistics::statisOnItemBought(nullptr, -5, "0");
    GameStatistics::statisOnItemBought(&shop, 4, "0");
    GameStatistics::statisOnBuyAction("1", "shop", "ok");
    // Raised only for the last event, so all rows before it are built while isGuiding returns
    // false.
    guiding = true;
    GameStatistics::statisVideoPointEvent("tag7", "2", &extras);
    std::vector<Json> got;
    for (const auto& m : fake->sentNamed("/c/postTallyhub")) got.push_back(m["data"]);
    // The rows are arrays whose meaning depends on position, and amounts passed as int are posted
    // as text. In coinChange the field after the item id is "1" for an added amount and "0" for a
    // subtracted one.
    const std::vector<Json> want = {
        {"commonEvent", "52001", "0", "0", "0"},
        {"levelStart", "30001", "0", "0"},
        {"levelComplete", "30001", "1", "0", "0", "0", "0", "0", "0", "0"},
        {"coinChange", "2", "1", "15", "3", "0"},
        {"coinChange", "3", "0", "2", "2", "0"},
        {"itemBuy", "", "5", "0", "0"},
        {"itemBuy", "s9", "4", "0", "0"},
        {"buyAction", "1", "shop", "ok", "0"},
        {"videoPointEvent", "tag7", "2", "1", "e1"},
    };
    EXPECT_EQ(got, want);
}
