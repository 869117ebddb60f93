/*
 * Covers the SDK core from start-up to replies: loading modules from the configured list,
 * dispatching JSON commands from the game, and holding or sending the answers. A test sets config,
 * calls start(), sends commands, and then steps time, because replies are delivered on later ticks
 * and not from inside send(). Many replies are held until /c/setVersion has been received, so
 * tests that want them send it first. The callback registry for the script host and the masking of
 * log lines are checked here too.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/host/HostInterop.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/core/KVChannelInfo.h"
#include "sdk/core/KVJSBridge.h"
#include "sdk/core/KVModuleRegistry.h"
#include "sdk/core/KVSdkManager.h"
#include "sdk/core/KVSdkModule.h"

using namespace KVSDK;
using sdktest::SdkTest;

namespace {
std::vector<std::string>& loadLog() {
    static std::vector<std::string> l;
    return l;
}
// Takes the place of a channel module under its real name, to show that channel modules move to
// the front of the load order.
struct FakeWeixin : KVSdkModule {
    void OnInitModule() override { loadLog().push_back("Weixin"); }
};
// Registered like the others but not derived from KVSdkModule, so the loader finds it by name and
// must still refuse it.
struct NotAModule : KVModuleBase {
    void InitModule() override {}
    void OnInitModule() override {}
};
// Configures only when told to.
struct SlowModule : KVSdkModule {
    // Left empty so that success is never reported, which keeps the start waiting until its time
    // limit.
    void InitSDKModule() override {}
    void OnInitModule() override { loadLog().push_back("Slow"); }
};
}  // namespace

class CoreTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        loadLog().clear();
        KVModuleRegistry::registerModule<FakeWeixin>("KVModuleWeixin");
        KVModuleRegistry::registerModule<NotAModule>("NotAModule");
        KVModuleRegistry::registerModule<SlowModule>("SlowModule");
    }
    void TearDown() override {
        // Registration takes the short name, but removal needs the full one.
        for (auto n : {"KVModuleWeixin", "NotAModule", "SlowModule"})
            KVModuleRegistry::unregister(KVModuleRegistry::fullName(n));
        SdkTest::TearDown();
    }
    // Full class names in load order, so a test can compare order and content in one step.
    std::vector<std::string> loaded() {
        std::vector<std::string> out;
        for (auto& m : KVSdkManager::Instance().modules()) out.push_back(m->fullClassName());
        return out;
    }
};

TEST_F(CoreTest, ModulesLoadInOrderWithChannelModulesFirstAndBadNamesSkipped) {
    // The list mixes several cases. The entry with a leading space is not trimmed and counts as
    // unknown, so KVModuleCDK is loaded by its second, clean entry. KVModuleDemo appears twice but
    // loads once, and KVModuleWeixin moves ahead of it although it is listed later.
    config = offlineConfig("KVModuleDemo,KVModuleWeixin, KVModuleCDK,NotAModule,KVModuleDemo,KVModuleCDK");
    EXPECT_TRUE(start());
    EXPECT_EQ(loaded(), (std::vector<std::string>{"KVSDK.Modules.KVModuleWeixin.KVModuleWeixin",
                                                  "KVSDK.Modules.KVModuleDemo.KVModuleDemo",
                                                  "KVSDK.Modules.KVModuleCDK.KVModuleCDK"}));
    EXPECT_TRUE(logged("Module  KVModuleCDK does not exist in config"));
    EXPECT_TRUE(logged("Module NotAModule is illegal"));
}

TEST_F(CoreTest, WithoutAModuleListTheStartIsNeverReported) {
    config = Json::object();
    // Without the list the success callback is not called, which start() returns as false.
    EXPECT_FALSE(start());
    EXPECT_TRUE(logged("There are not module_list in config"));
}

TEST_F(CoreTest, AModuleThatNeverConfiguresIsGivenUpAfterTheBound) {
    config = offlineConfig("SlowModule,KVModuleDemo");
    bool ok = false;
    bridge.initSDK([&](bool v) { ok = v; }, [](const std::string&) {});
    EXPECT_FALSE(ok);
    // Just past the limit, after which the start reports success although one module never
    // finished.
    step(KVSdkManager::MODULE_CONFIG_SECONDS + 0.1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(logged("did not finish configuring in time"));
    // Giving up ends the wait but does not remove the module: both stay in the list.
    EXPECT_EQ(loaded().size(), 2u);
}

TEST_F(CoreTest, QueuedRepliesWaitForSetVersionUnqueuedOnesComeATenthLater) {
    config = offlineConfig();
    ASSERT_TRUE(start());
    send("/c/openShare", Json{{"userData", "u1"}});  // queued by the simulator
    send("/c/getBaseChannelInfo");                   // not queued
    EXPECT_TRUE(replies.empty());
    step(0.05);
    EXPECT_TRUE(replies.empty());
    // 0.15 s after sending, past the tenth of a second by which the unqueued reply is delayed.
    step(0.1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["cmd"], "/c/getBaseChannelInfoResult");
    EXPECT_EQ(
        replies[0]["data"].dump(),
        R"({"appName":"demo","gameName":"","gameLanguage":"","channelName":"","isShowLicenceInfo":false,"licenceInfo":"","isShowAgeLevelInfo":false,"ageLevelInfo":""})");
    // A further second brings nothing, so the share reply is waiting for setVersion and not for
    // time.
    step(1);
    EXPECT_EQ(replies.size(), 1u);
    send("/c/setVersion", nullptr);
    step(0.2);
    ASSERT_EQ(replies.size(), 3u);
    // The held reply goes out ahead of the answer to setVersion itself, so replies keep the order
    // in which they were made.
    EXPECT_EQ(replies[1]["cmd"], "/c/shareResult");
    EXPECT_EQ(replies[1]["data"]["userData"], "u1");
    EXPECT_EQ(replies[2]["cmd"], "/c/channelInfoResult");
}

TEST_F(CoreTest, MalformedCommandsAreDroppedWithALogLine) {
    config = offlineConfig();
    ASSERT_TRUE(start());
    // Three ways to be malformed: text that isn't JSON, an object where an array is expected, and
    // an array with nothing but the command name.
    bridge.request("not json", nullptr);
    bridge.request(R"({"cmd":"/c/getBaseChannelInfo"})", nullptr);
    bridge.request(R"(["/c/getBaseChannelInfo"])", nullptr);
    step(0.5);
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(logged("请求数据不合法"));
}

TEST_F(CoreTest, ChannelRecordMergesChannelAndConfigurationSwitches) {
    // Sharing needs both sides. The demo channel with mode 1 offers it, mode 0 turns it off, and
    // with KVModuleCDK alone no channel supports it.
    struct Case {
        const char* modules;
        int shareMode;
        bool share;
    } cases[] = {{"KVModuleDemo", 1, true}, {"KVModuleDemo", 0, false}, {"KVModuleCDK", 1, false}};
    for (auto& c : cases) {
        // A repeated start keeps the modules already loaded, so each case has to shut down before
        // its own list can take effect.
        KVSdk::shutdown();
        config = offlineConfig(c.modules);
        config["i_sdk_share_mode"] = c.shareMode;
        config["i_sdk_phone_vibrate"] = 1;
        ASSERT_TRUE(start());
        Json rec = KVChannelInfo::getsetVersionInfoData();
        EXPECT_EQ(rec["isShareEnabled"], c.share) << c.modules << c.shareMode;
        // The configuration asks for vibration, but that alone is not enough to have it
        // advertised.
        EXPECT_EQ(rec["isSupportVibrate"], false);
        EXPECT_EQ(rec["rixaChannelId"], "ch1");
    }
}

// The channel reply says a capability is there exactly where its switch and the channel allow it.
TEST_F(CoreTest, ShortcutAndVideoShareFollowTheirSwitches) {
    for (int on : {1, 0}) {
        KVSdk::shutdown();
        config = offlineConfig();
        config["i_sdk_installShortcut_mode"] = on;
        config["i_sdk_support_record_share"] = on;
        ASSERT_TRUE(start());
        Json rec = KVChannelInfo::getsetVersionInfoData();
        EXPECT_EQ(rec["isSupportInstallShortcut"], on == 1) << on;
        EXPECT_EQ(rec["isSupportRecordShare"], on == 1) << on;
    }
}

// The configuration shipped with the desktop build advertises no capability whose commands nothing
// answers: the game would send them and wait for good.
TEST_F(CoreTest, PackagedConfigurationAdvertisesOnlyWhatAnswers) {
    std::ifstream in(GR_SOURCE_DIR "/assets/Builtin/cConfig.json");
    ASSERT_TRUE(in) << "packaged configuration missing";
    // Parsing with exceptions off turns bad JSON into a discarded value, which the is_object check
    // below catches.
    config = Json::parse(in, nullptr, false);
    ASSERT_TRUE(config.is_object());
    config["s_common_close_rixa"] = true;  // stay offline
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    step(0.3);
    auto info = repliesNamed("/c/channelInfoResult");
    ASSERT_EQ(info.size(), 1u);
    struct Case {
        const char* capability;
        std::vector<const char*> commands;
    } cases[] = {
        {"isSupportInstallShortcut", {"/c/installShortcut", "/c/getShortcutState"}},
        {"isSupportRecordShare", {"/c/shareGameVideo"}},
        {"isShareEnabled", {"/c/openShare"}},
    };
    for (auto& c : cases) {
        // Read from the reply that the game receives, not from the configuration, since the two
        // can differ.
        bool advertised = info[0][c.capability].get<bool>();
        for (const char* cmd : c.commands) {
            replies.clear();
            send(cmd, Json{{"userData", "u"}});
            step(0.3);
            // The rule runs one way: what is advertised must answer, while a command behind an
            // unadvertised capability may stay silent.
            if (advertised) {
                EXPECT_FALSE(replies.empty()) << c.capability << " is advertised, " << cmd << " unanswered";
            }
        }
    }
    // These fixed values keep the loop honest. Were nothing advertised, it would pass without
    // checking a single command.
    EXPECT_EQ(info[0]["isSupportInstallShortcut"], false);
    EXPECT_EQ(info[0]["isSupportRecordShare"], false);
    EXPECT_EQ(info[0]["isShareEnabled"], true);
}

// Every command the game sends, and what the desktop SDK does with it.
TEST_F(CoreTest, EveryGameCommandIsAnsweredOrDeliberatelyIgnored) {
    config = offlineConfig("KVModuleDemo,KVModuleCDK");
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    step(0.2);
    // Makes sure the first answer is out of the way before the cases count their own replies.
    ASSERT_EQ(repliesNamed("/c/channelInfoResult").size(), 1u);
    struct Case {
        const char* cmd;
        const char* reply;  // "" for a command deliberately ignored
        Json data;
    } cases[] = {
        {"/c/setVersion", "/c/channelInfoResult", Json::object()},
        {"/c/getBaseChannelInfo", "/c/getBaseChannelInfoResult", Json::object()},
        {"/c/recorderGameVideo", "/c/recorderGameVideoResult", Json{{"action", "start"}, {"type", 1}}},
        {"/c/shareGameVideo", "", Json::object()},
        {"/c/installShortcut", "", Json::object()},
        {"/c/getShortcutState", "", Json::object()},
        {"/c/openAdvancedSetting", "", Json::object()},
        {"/c/exitGame", "", nullptr},
        {"/c/openShare", "/c/shareResult", Json{{"userData", "x"}}},
        {"/c/openJump", "", Json::object()},
        {"/c/jumpLeisureSubject", "", Json::object()},
        {"/c/phoneVibrate", "", Json::object()},
        {"/c/setHeadlineIMRankData", "", Json{{"value", "10"}}},
        {"/c/getHeadlineIMRankData", "", Json::object()},
        {"/c/navigateLaunchRewardScene", "", Json::object()},
        {"/c/openAdv", "/c/openAdvResult", Json{{"advId", "7"}, {"userData", "{}"}, {"tag", "t"}}},
        {"/c/closeAdv", "/c/closeAdvResult", Json{{"advId", "7"}, {"userData", "{}"}}},
        {"/c/closeNativeAdv", "/c/closeNativeAdvResult", Json{{"advId", "8"}, {"closeType", 1}}},
        {"/c/clickNativeAdv", "/c/clickNativeAdvResult", Json{{"advId", "8"}}},
        {"/c/postTallyhub", "", Json::array({"commonEvent", "a", "b", "0"})},
    };
    // Replaces the real exit, so that /c/exitGame in the table does not ask the engine to quit.
    KVSdkManager::setExitHandler([this] { lines.push_back("exit handler ran"); });
    for (auto& c : cases) {
        replies.clear();
        lines.clear();
        send(c.cmd, c.data);
        step(0.3);
        // An empty reply string marks a command that must stay silent. The others must answer
        // exactly once, so a duplicate reply fails as well.
        if (*c.reply) {
            ASSERT_EQ(replies.size(), 1u) << c.cmd;
            EXPECT_EQ(replies[0]["cmd"], c.reply) << c.cmd;
        } else {
            EXPECT_TRUE(replies.empty()) << c.cmd;
        }
    }
    // The handler captures this fixture and must not outlive it. Clearing it also gives
    // /c/exitGame its normal behaviour back.
    KVSdkManager::setExitHandler(nullptr);
}

TEST_F(CoreTest, ExitGameQuitsTheEngineAfterTheSaveFlushDelay) {
    config = offlineConfig();
    ASSERT_TRUE(start());
    send("/c/exitGame", nullptr);
    // Still running at 1.0 s and quitting by 1.5 s, so the delay lies between the two.
    step(1.0);
    EXPECT_FALSE(engine::Engine::instance().quitRequested());
    step(0.5);
    EXPECT_TRUE(engine::Engine::instance().quitRequested());
}

TEST_F(CoreTest, StartTurnsInfoLinesOnWithGiftCodesAndUserIdsMasked) {
    config = offlineConfig("KVModuleDemo,KVModuleCDK");
    // Makes the check after the start meaningful: the flag is seen to change.
    ASSERT_FALSE(KVLog::isDebug);
    ASSERT_TRUE(start());
    // The start turns the SDK's info lines on.
    EXPECT_TRUE(KVLog::isDebug);
    EXPECT_TRUE(logged("KVSDK/Base/KVSdkManager: init"));
    EXPECT_TRUE(logged("KVSDK 初始化成功"));
    send("/c/useCdkey", Json{{"userId", "user-123456"}, {"cdkStr", "SECRETCODE42"}});
    // Looks through all lines logged so far, so neither value may appear in full at any stage. The
    // masked form keeps two characters and the length: the 12 characters of the gift code become
    // SE***(12).
    for (auto& l : lines) {
        EXPECT_EQ(l.find("SECRETCODE42"), std::string::npos) << l;
        EXPECT_EQ(l.find("user-123456"), std::string::npos) << l;
    }
    EXPECT_TRUE(logged("SE***(12)"));
}

TEST_F(CoreTest, SimulatorAnswersAdsWithoutTheStrategyAndRecordingCodes) {
    config = offlineConfig();
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    // No ad list is configured here, so the simulator answers with success by itself.
    send("/c/openAdv", Json{{"advId", "12"}});
    // A known action gives its own code, 2 for pause. An unknown one gives 0, and so does a
    // missing one, whose reply carries an empty action.
    for (auto [action, code] : std::vector<std::pair<Json, int>>{{"pause", 2}, {"dance", 0}, {nullptr, 0}}) {
        Json d = Json::object();
        if (!action.is_null()) d["action"] = action;
        send("/c/recorderGameVideo", d);
    }
    send("/c/userIsLogin");
    send("/c/userLogin");
    step(0.2);
    auto adv = repliesNamed("/c/openAdvResult");
    ASSERT_EQ(adv.size(), 1u);
    EXPECT_EQ(adv[0].dump(),
              R"({"code":1,"msg":"成功","advId":"12","tag":"12","userData":"","type":"","rewardType":""})");
    auto rec = repliesNamed("/c/recorderGameVideoResult");
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0]["code"], 2);
    EXPECT_EQ(rec[0]["msg"], "模拟成功");
    EXPECT_EQ(rec[1]["code"], 0);
    EXPECT_EQ(rec[2]["action"], "");
    // The login codes are strings, unlike the numeric codes of the recorder replies.
    EXPECT_EQ(repliesNamed("/c/userIsLoginResult")[0]["code"], "0");
    EXPECT_EQ(repliesNamed("/c/userLoginResult")[0]["code"], "1");
}

TEST_F(CoreTest, ScriptHostRegistryKeysTypesAndOneShots) {
    std::vector<std::string> got;
    // The flag decides whether the entry stays: false removes it after one successful call, true
    // keeps it for repeated use.
    std::string k1 = KVJSBridge::registerCallback(
        std::function<void(std::string)>([&](std::string s) { got.push_back(s); }), false);
    std::string k2 =
        KVJSBridge::registerCallback(std::function<void()>([&] { got.push_back("none"); }), true);
    EXPECT_EQ(k1, "KVJSBridge_key:1");
    EXPECT_EQ(k2, "KVJSBridge_key:2");
    auto* js = KVJSBridge::Instance;
    // A number does not fit a string callback, so nothing is called. The failed attempt does not
    // use up the one-shot entry, because "hi" still gets through afterwards.
    js->recieveFromJS(R"({"key":"KVJSBridge_key:1","values":[5]})");
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(logged("args type not matching:5"));
    // The script host's message to the named object arrives on the main thread.
    engine::HostInterop::deliver("KVJSBridge", "recieveFromJS",
                                 R"({"key":"KVJSBridge_key:1","values":["hi"]})");
    step(0.05);
    EXPECT_EQ(got, (std::vector<std::string>{"hi"}));
    js->recieveFromJS(R"({"key":"KVJSBridge_key:1","values":["again"]})");
    // The delivery of "hi" removed the entry, so this message finds no key.
    EXPECT_TRUE(logged("recieveFromJS not contain key:KVJSBridge_key:1"));
    js->recieveFromJS(R"({"key":"KVJSBridge_key:2","values":[]})");
    js->recieveFromJS(R"({"key":"KVJSBridge_key:2","values":[]})");
    EXPECT_EQ(got, (std::vector<std::string>{"hi", "none", "none"}));
}

TEST_F(CoreTest, ASecondStartRewiresRepliesWithoutLoadingModulesAgain) {
    config = offlineConfig("KVModuleDemo");
    ASSERT_TRUE(start());
    std::vector<std::string> second;
    bool ok = false;
    // Called without a shutdown in between: success is reported at once, the module count stays at
    // one, and replies now go to this callback instead of the fixture's.
    bridge.initSDK([&](bool v) { ok = v; }, [&](const std::string& t) { second.push_back(t); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(loaded().size(), 1u);
    send("/c/getBaseChannelInfo");
    step(0.2);
    EXPECT_EQ(second.size(), 1u);  // one handler, answering to the new callback
    EXPECT_TRUE(replies.empty());
}
