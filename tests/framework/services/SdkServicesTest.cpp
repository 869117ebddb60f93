/*
 * Tests mgrSdk over the fake backend, from the start-up handshake to sharing, rewards and leaving
 * the game. A test pushes replies or calls the static commands, then looks at the state they
 * leave: mgrSdk's static members, the remote values in db::rixa_db, dispatched events, item
 * amounts, toasts and sent commands. ServiceHooks stands in for dialogs, recording state and
 * package state, so a test sets the hooks it depends on before calling in. The reply handlers are
 * exercised with the mgrSdk instance that SetUp creates.
 */
#include "framework/core/build_config.h"
#include "framework/services/ServiceFixture.h"

using Json = nlohmann::ordered_json;

namespace {
struct SdkServicesTest : ServiceFixture {
    std::vector<std::string> toasts;
    void SetUp() override {
        // The base set-up comes first, since it starts the fake backend and creates the tables
        // that mgrSdk is then built on.
        ServiceFixture::SetUp();
        ServiceHooks::alertText = [this](const std::string& t) { toasts.push_back(t); };
        sdk = std::make_unique<mgrSdk>();
    }
};
}  // namespace

TEST_F(SdkServicesTest, StartUpHandshakeAppliesChannelThenRemoteThenFlag) {
    // Starts with the wrong answer, so the check below also fails if SDK_RIXA_CHANGED is never
    // dispatched.
    bool chnAtRixaChange = true;
    KVEventDispatcher::RegisterEvent("SDK_RIXA_CHANGED", this,
                                     [&](const std::any&) { chnAtRixaChange = mgrSdk::isChnResult; });
    mgrSdk::setVersion();
    EXPECT_EQ(fake->sent.back(), R"({"cmd":"/c/setVersion","data":null})");
    // Sending the version is not enough; the flag waits for the channel reply.
    EXPECT_FALSE(mgrSdk::isChnResult);
    // isShareEnabled comes twice with different values, once directly and once inside the rixaInfo
    // text, to show which is applied last. The text "0" in rixaInfo ends up as the number 0.
    fake->reply("/c/channelInfoResult", {{"isThirdExit", true},
                                         {"isShareEnabled", true},
                                         {"isShowAgeLevelInfo", true},
                                         {"ageLevelInfo", "12+"},
                                         {"appName", "MiniHost"},
                                         {"uuid", "u-1"},
                                         {"rixaInfo", R"({"isShareEnabled":false,"b_stage_b":"0"})"}});
    EXPECT_TRUE(mgrSdk::isChnResult);
    // Listeners of the remote change run before isChnResult is raised, so they must not rely on
    // it.
    EXPECT_FALSE(chnAtRixaChange);
    EXPECT_TRUE(db::rixa_db::isThirdExit);
    EXPECT_TRUE(db::rixa_db::isShowAgeLevelInfo);
    EXPECT_FALSE(db::rixa_db::isShareEnabled);  // the remote value wins over the channel's
    EXPECT_EQ(db::rixa_db::b_stage_b, 0);
    EXPECT_EQ(db::rixa_db::ageLevelInfo, "12+");
    // The channel name is derived from appName in lower case: MiniHost becomes minihost.
    EXPECT_EQ(mgrSdk::h5_channel, "minihost");
    EXPECT_EQ(mgrSdk::uuid, "u-1");
}

TEST_F(SdkServicesTest, ResultsReachTheirHandlers) {
    listen({"SDK_VIDEO_SHARE_SUC", "SDK_VIDEO_SHARE_FAIL", "SDK_INSTALL_SHORTCUT_SUC",
            "SDK_GET_SHORTCUT_STATE_SUC", "SDK_SHARE_SUC", "SDK_SHARE_FAIL", "SDK_OPEN_JUMP_RESULT",
            "SDK_JUMP_GAME_SUC"});
    fake->reply("/c/getBaseChannelInfoResult", {{"gameName", "g"}, {"channelName", "c"}});
    // Remote values can also arrive on their own, outside the channel reply, and are converted in
    // the same way: "1" becomes 1.
    fake->reply("/c/rixaInfoResult", {{"rixaInfo", R"({"b_enter_challenge":"1"})"}});
    fake->reply("/c/shareGameVideoResult", {{"code", 1}, {"userData", "v1"}});
    fake->reply("/c/shareGameVideoResult", {{"code", 0}, {"msg", "too short"}, {"userData", "v2"}});
    // Code 2 counts as success for a shortcut, while the code 0 below gives only a toast.
    fake->reply("/c/installShortcutResult", {{"code", 2}, {"userData", "s1"}});
    fake->reply("/c/installShortcutResult", {{"code", 0}, {"msg", "denied"}});
    // Set after the install replies, so only a later reply can be what clears it again.
    db::rixa_db::isSupportInstallShortcut = true;
    fake->reply("/c/getShortcutStateResult", {{"code", 1}, {"state", 0}, {"bHasPrompt", true}});
    fake->reply("/c/shareResult", {{"code", 1}, {"userData", "sh"}});
    fake->reply("/c/shareResult", {{"code", 0}, {"userData", "sh2"}});
    fake->reply("/c/openJumpResult", {{"code", 1}, {"type", "list"}, {"jumpInfo", Json::array()}});
    fake->reply("/c/openJumpResult", {{"code", 0}, {"type", "list"}});
    fake->reply("/c/jumpOtherGameResult", {{"code", 1}, {"userData", {{"k", 1}}}});
    fake->reply("/c/launchRewardResult", {{"code", 1}});
    // These replies must cause no listened event and no toast; the exact lists compared below
    // would show one.
    for (const char* r :
         {"/c/recorderGameVideoResult", "/c/setHeadlineIMRankDataResult", "/c/getHeadlineIMRankDataResult"})
        fake->reply(r, Json::object());

    ASSERT_TRUE(mgrSdk::baseChannelInfo.has_value());
    EXPECT_EQ(mgrSdk::baseChannelInfo->channelName, "c");
    EXPECT_EQ(db::rixa_db::b_enter_challenge, 1);
    EXPECT_TRUE(mgrSdk::isInstallShortcut());
    EXPECT_FALSE(db::rixa_db::isSupportInstallShortcut);
    // Only the failed video share shows the host's msg. The shortcut failure shows a fixed text
    // although its reply said "denied".
    EXPECT_EQ(toasts, (std::vector<std::string>{"too short", "添加到桌面失败~", "分享失败"}));
    EXPECT_EQ(eventNames(), (std::vector<std::string>{
                                "SDK_VIDEO_SHARE_SUC", "SDK_VIDEO_SHARE_FAIL", "SDK_INSTALL_SHORTCUT_SUC",
                                "SDK_GET_SHORTCUT_STATE_SUC", "SDK_SHARE_SUC", "SDK_SHARE_FAIL",
                                "SDK_OPEN_JUMP_RESULT", "SDK_JUMP_GAME_SUC"}));
    // any_cast throws when the stored type differs, so these lines also fix the payload types:
    // std::string for the video share, ShortcutState for the shortcut and a JSON value for the
    // jump.
    EXPECT_EQ(std::any_cast<std::string>(events[0].second), "v1");
    EXPECT_TRUE(std::any_cast<ShortcutState>(events[3].second).bHasPrompt);
    EXPECT_EQ(std::any_cast<Json>(events[7].second)["k"], 1);
    // the launch reward is queued for the next drain
    EXPECT_TRUE(mgrSdk::bLaunchRewardEnter);
    bool launched = false;
    // Registered after the reply was handled. An event dispatched at once would have been missed,
    // so a call here shows that it waited for Update().
    KVEventDispatcher::RegisterEvent("SDK_LAUNCH_REWARD_RESULT", this,
                                     [&](const std::any&) { launched = true; });
    KVEventDispatcher::Update();
    EXPECT_TRUE(launched);
}

TEST_F(SdkServicesTest, CommandsAndTheirRecords) {
    mgrSdk::recordGameVideo("pause", 3);
    mgrSdk::recordGameVideo("resume", 3);
    // Neither pause nor resume reached the backend, so the start below is the first command
    // recorded.
    EXPECT_TRUE(fake->sent.empty());
    mgrSdk::recordGameVideo("start", 12);
    // A missing intensity falls back to "light", while an empty one, as in the next call, is given
    // on purpose and passed through unchanged.
    mgrSdk::vibrate("short", std::nullopt, "u");
    mgrSdk::vibrate("short", std::string(""), "u");
    mgrSdk::openJump("banner", 6);
    mgrSdk::openMoreWonderful();
    mgrSdk::navigateLaunchRewardScene();
    // The value comes first in the call but second in the envelope: "120" is the value, 1 the
    // dataType and 2 the priority.
    mgrSdk::setHeadlineIMRankData("120", 1, 2, "r");
    ASSERT_EQ(fake->sent.size(), 7u);
    EXPECT_EQ(fake->sent[0],
              R"({"cmd":"/c/recorderGameVideo","data":{"action":"start","durationTime":12.0}})");
    EXPECT_EQ(fake->sent[1],
              R"({"cmd":"/c/phoneVibrate","data":{"type":"short","intensity":"light","userData":"u"}})");
    EXPECT_EQ(fake->sent[2],
              R"({"cmd":"/c/phoneVibrate","data":{"type":"short","intensity":"","userData":"u"}})");
    EXPECT_EQ(fake->sent[3],
              R"({"cmd":"/c/openJump","data":{"gameIndex":"game517","type":"banner","count":6}})");
    EXPECT_EQ(fake->sent[4], R"({"cmd":"/c/jumpLeisureSubject","data":{}})");
    EXPECT_EQ(fake->sent[5], R"({"cmd":"/c/navigateLaunchRewardScene","data":{"userData":""}})");
    EXPECT_EQ(
        fake->sent[6],
        R"({"cmd":"/c/setHeadlineIMRankData","data":{"dataType":1,"value":"120","priority":2,"userData":"r"}})");
}

TEST_F(SdkServicesTest, VideoShareNeedsAFinishedRecordingOfFifteenSeconds) {
    bool recording = true;
    float last = 20;
    ServiceHooks::isStartRecording = [&] { return recording; };
    ServiceHooks::lastRecordVideoTime = [&] { return last; };
    mgrSdk::shareVideo("u", "tag");
    EXPECT_TRUE(fake->sent.empty());
    recording = false;
    last = 14;
    mgrSdk::shareVideo("u", "tag");
    // Two calls were refused, one during a recording and one at 14 seconds, yet they leave one
    // toast between them.
    EXPECT_EQ(toasts, (std::vector<std::string>{"视频分享失败"}));
    // The limit is inclusive: 14 seconds is refused and 15 is sent.
    last = 15;
    mgrSdk::shareVideo("u", "tag");
    EXPECT_EQ(fake->sentNamed("/c/shareGameVideo").size(), 1u);
}

TEST_F(SdkServicesTest, PushedJumpRewardIsCheckedBeforeItIsGranted) {
    // Item "2" is the only row added, which makes id 99 in the list below unknown.
    addItemRow("2", 0);
    startItems();
    listen({"SDK_JUMP_GAME_REWARD"});
    // One fault per list: no amount, an unknown item, a negative amount and an empty entry. Each
    // must be turned down without changing the balance.
    const Json bad[] = {Json::array({Json::array({2})}), Json::array({Json::array({99, 5})}),
                        Json::array({Json::array({2, -5})}), Json::array({Json::array()})};
    for (const auto& rewards : bad)
        fake->reply("/c/jumpOtherGameRewardResult", {{"code", 1}, {"rewards", rewards}});
    EXPECT_EQ(items->getItemAmount("2"), 0);
    fake->reply("/c/jumpOtherGameRewardResult", {{"code", 1}, {"rewards", Json::array()}});
    // The reward itself is valid here, so code 0 alone keeps it from being granted.
    fake->reply("/c/jumpOtherGameRewardResult", {{"code", 0}, {"rewards", {{2, 50}}}});
    EXPECT_EQ(items->getItemAmount("2"), 0);
    // The reward names the item by the number 2, which is matched to the table's text id "2".
    fake->reply("/c/jumpOtherGameRewardResult", {{"code", 1}, {"rewards", {{2, 50}}}, {"userData", "j"}});
    EXPECT_EQ(items->getItemAmount("2"), 50);
    // Four bad lists, the empty one and the granted one make six; the code 0 reply adds none.
    EXPECT_EQ(events.size(), 6u);  // every code-1 result dispatches, granted or not
}

TEST_F(SdkServicesTest, ExitAsksOnceAndOnlyWhenReady) {
    // Keeps the answer callbacks, so the test decides when a dialog is answered; until then it
    // counts as open.
    std::vector<std::function<void(bool)>> dialogs;
    bool mainLoaded = true;
    ServiceHooks::isMainPackageLoaded = [&] { return mainLoaded; };
    ServiceHooks::alertDialog = [&](const std::string& text, std::function<void(bool)> cb) {
        EXPECT_EQ(text, "要离开游戏了吗？");
        dialogs.push_back(std::move(cb));
    };
    mgrSdk::exitGame();  // before the channel information
    EXPECT_TRUE(dialogs.empty());
    mgrSdk::isChnResult = true;
    mgrSdk::exitGame();
    mgrSdk::exitGame();
    // The second call found the first dialog unanswered and opened nothing.
    ASSERT_EQ(dialogs.size(), 1u);
    // Declining closes the question without leaving, and the next call may ask again.
    dialogs[0](false);
    mgrSdk::exitGame();
    ASSERT_EQ(dialogs.size(), 2u);
    dialogs[1](true);
    EXPECT_EQ(fake->sentNamed("/c/exitGame").size(), 1u);
    // With this flag the command goes out directly, so the dialog count stays at 2.
    db::rixa_db::isThirdExit = true;
    mgrSdk::exitGame();
    EXPECT_EQ(fake->sentNamed("/c/exitGame").size(), 2u);
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(SdkServicesTest, DebugBuildStartsWithoutTheHostAndSimulatesSuccessfulShares) {
    // The flag is global to the process, so it is put back before the checks and does not reach
    // later tests.
    build_config::DEBUG_MODE = true;
    listen({"SDK_SHARE_SUC", "SDK_SHARE_FAIL", "SDK_VIDEO_SHARE_SUC"});
    // Long enough to pass the 15 second minimum for a video share.
    ServiceHooks::lastRecordVideoTime = [] { return 20.0f; };
    mgrSdk::setVersion();
    // No reply was pushed: in this mode setVersion raises the flag by itself.
    EXPECT_TRUE(mgrSdk::isChnResult);
    mgrSdk::share("s");
    mgrSdk::shareVideo("v", "tag");
    // Eight steps of 0.25 give two seconds of engine time, within which both simulated results
    // must arrive.
    for (int i = 0; i < 8; ++i) engine::Engine::instance().step(0.25);
    build_config::DEBUG_MODE = false;
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"SDK_SHARE_SUC", "SDK_VIDEO_SHARE_SUC"}));
    EXPECT_EQ(toasts, (std::vector<std::string>{"[debug]:视频分享成功"}));
}
