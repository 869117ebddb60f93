/*
 * Opens the channel panels and checks what they show, which requests their buttons send and what
 * closes them. The host is the fixture's fake: a test looks up the requests it received by path,
 * and plays the host's answer by calling a result handler of mgrSdk. Closing takes some frames
 * unless it is forced, so tests run frames before they ask Director whether a panel is gone.
 */
#include "ChannelFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Group.h"
#include "framework/core/BASE_MSG.h"
#include "ui/base/ScaleButton.h"
#include "ui/common/CustomMaskLoader.h"
#include "ui/common/PanelAddToDesktopDouyin.h"
#include "ui/common/PanelFindMeBaidu.h"
#include "ui/common/PanelFindMeDouyin.h"
#include "ui/common/PanelFindMeWeixin.h"
#include "ui/common/PanelFindmeToutiao.h"
#include "ui/common/PanelFriendHutui.h"
#include "ui/common/PanelLaunchReward.h"
#include "ui/common/PanelMoreGameViro.h"
#include "ui/common/PanelMoreGameViroDown.h"
#include "ui/common/PanelNumber.h"
#include "ui/common/PanelSetting.h"
#include "ui/common/PanelShare.h"
#include "ui/common/PanelSplash.h"
#include "ui/common/PanelTryToPlay.h"
#include "ui/common/PanelWarpWithWhite.h"
#include "ui/common/PanelWarpWithoutAnim.h"
#include "ui/common/ViewIconHutuiWechat.h"

namespace {

using ChannelPanelsTest = ChannelFixture;

TEST_F(ChannelPanelsTest, LaunchRewardClosesOnItsResultWhetherEnterWasPressedOrNot) {
    // The result closes the panel in both rounds. Pressing enter only sends the request, and the
    // panel must still be open 30 frames later, since the answer has not come yet.
    for (bool pressed : {false, true}) {
        auto* p = open<PanelLaunchReward>();
        ASSERT_TRUE(p->isLoaded());
        if (pressed) {
            tap(p->buttonEnter);
            EXPECT_EQ(fake->sentNamed("/c/navigateLaunchRewardScene").size(), 1u);
            frames(30);
            EXPECT_EQ(Director::findPanel<PanelLaunchReward>(), p) << "waits for the host";
        }
        mgrSdk::onLaunchRewardResult({});
        KVEventDispatcher::Update();  // the result is queued
        frames(1);
        EXPECT_EQ(Director::findPanel<PanelLaunchReward>(), nullptr) << pressed;
    }
}

// Adds a recorder to the channel fixture. recorderActions lists the action of each recorder
// request in the order sent, so a test can check that a stop follows its start.
struct SharePanelTest : ChannelFixture {
    std::vector<std::string> recorderActions() const {
        std::vector<std::string> out;
        for (const auto& j : fake->sentNamed("/c/recorderGameVideo")) out.push_back(j["data"]["action"]);
        return out;
    }
    // Support is switched on and the hooks are installed before the start, so the start request
    // reaches the fake host, where recorderActions finds it.
    void startRecording() {
        db::rixa_db::isSupportRecordShare = true;
        mgrVideoRecorder::init();
        mgrVideoRecorder::installServiceHooks();
        mgrVideoRecorder::startRecordGameVideo();
    }
};

TEST_F(SharePanelTest, ContextThatIsNoTextureShowsNoPreviewAndStillStopsTheRecording) {
    startRecording();
    // An int in the context is a value of the wrong type: the panel has to load all the same and
    // leave the canvas without a texture.
    auto* p = open<PanelShare>(std::any(42));
    ASSERT_TRUE(p->isLoaded());
    ASSERT_NE(p->maskLoader, nullptr);
    EXPECT_EQ(p->maskLoader->canvas->texture(), nullptr);
    // Nothing here calls stop; opening the panel did it, and the host saw exactly one start and
    // one stop.
    EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
    EXPECT_EQ(recorderActions(), (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(p->resNode->getController("time")->selectedIndex(), 1);
}

TEST_F(SharePanelTest, KeepsThePreviewUntilDisposedAndFreesItThen) {
    int released = 0;
    auto tex = std::make_shared<engine::ui::UITexture>();
    // Counts releases, which shows the moment at which the last reference to the texture goes.
    tex->onRelease = [&] { ++released; };
    auto* p = open<PanelShare>(std::any(tex));
    EXPECT_EQ(p->maskLoader->canvas->texture(), tex);
    // With the test's own reference dropped, the panel's side alone keeps the texture alive. A
    // release within the next frames would mean that the preview had lost its picture while still
    // on screen.
    tex.reset();
    frames(5);
    EXPECT_EQ(released, 0);
    // A forced close disposes the panel within the call, so the release is expected without
    // running a frame.
    p->close(true);
    EXPECT_EQ(released, 1);
}

TEST_F(SharePanelTest, BothShareButtonsAskToShareAndSuccessCloses) {
    startRecording();
    // 962 frames pass before the panel opens, so it finds a recording of some length, where the
    // first test opens it on one that has barely begun.
    frames(16 * 60 + 2);
    auto* p = open<PanelShare>();
    tap(p->btn_share);
    // A ScaleButton is not a node itself; the tap has to go to the node it wraps.
    tap(p->button_play->guiNode());
    EXPECT_EQ(fake->sentNamed("/c/shareGameVideo").size(), 2u);
    // Code 1 reports success. The two requests above left the panel open; this answer is what
    // closes it.
    mgrSdk::onShareGameVideoResult({1, "", ""});
    frames(30);
    EXPECT_EQ(Director::findPanel<PanelShare>(), nullptr);
}

TEST_F(SharePanelTest, CloseButtonCloses) {
    auto* p = open<PanelShare>();
    tap(p->button_close->guiNode());
    frames(30);
    EXPECT_EQ(Director::findPanel<PanelShare>(), nullptr);
    // Leaving by the close button must not ask the host to share.
    EXPECT_TRUE(fake->sentNamed("/c/shareGameVideo").empty());
}

TEST_F(ChannelPanelsTest, SplashShowsOnlyTheChannelButtonsTheChannelOffers) {
    auto* p = open<PanelSplash>();
    ASSERT_TRUE(p->isLoaded());
    EXPECT_EQ(p->panelStyle, PANEL_STYLE::FULL);
    ASSERT_NE(p->LLT_comJumpSingle, nullptr);
    ASSERT_NE(p->groupChannelBtn, nullptr);
    // With the switches untouched, none of the four channel buttons is offered.
    EXPECT_FALSE(p->buttonAddDesktop->visible());
    EXPECT_FALSE(p->buttonRewardJump->visible());
    EXPECT_FALSE(p->buttonPrivacy->visible());
    EXPECT_FALSE(p->buttonLeisure->visible());
    p->close(true);

    db::rixa_db::isSupportInstallShortcut = true;
    // Only entry 9 is set; the list needs ten entries for that index to exist. The switches are
    // changed between two openings, so the second panel is built with the new values.
    db::rixa_db::some_function = std::vector<int>(10, 0);
    db::rixa_db::some_function[9] = 1;
    db::rixa_db::b_advanced_setting = 1;
    db::rixa_db::isJumpLeisureEnabled = true;
    p = open<PanelSplash>();
    EXPECT_TRUE(p->buttonAddDesktop->visible());
    EXPECT_TRUE(p->buttonRewardJump->visible());
    EXPECT_TRUE(p->buttonPrivacy->visible());
    EXPECT_TRUE(p->buttonLeisure->visible());

    // Once the shortcut is installed, the next shortcut state hides its button.
    FileRecord::setData(mgrSdk::RECORD_INSTALL_SHORTCUT, "1");
    // Writing the record alone changes nothing on an open panel. The button is looked at again
    // when the shortcut state event arrives.
    EXPECT_TRUE(p->buttonAddDesktop->visible());
    KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC, std::string());
    EXPECT_FALSE(p->buttonAddDesktop->visible());
}

TEST_F(ChannelPanelsTest, SplashButtonsReachTheirServicesAndPanels) {
    db::rixa_db::isSupportInstallShortcut = true;
    db::rixa_db::b_advanced_setting = 1;
    db::rixa_db::isJumpLeisureEnabled = true;
    db::rixa_db::some_function = std::vector<int>(10, 1);
    auto* p = open<PanelSplash>();
    tap(p->buttonAddDesktop);
    tap(p->buttonPrivacy->guiNode());
    tap(p->buttonLeisure);
    // Each of the three taps sends exactly one request under its own path; the two taps after them
    // open panels instead.
    EXPECT_EQ(fake->sentNamed("/c/installShortcut").size(), 1u);
    EXPECT_EQ(fake->sentNamed("/c/openAdvancedSetting").size(), 1u);
    EXPECT_EQ(fake->sentNamed("/c/jumpLeisureSubject").size(), 1u);
    tap(p->buttonSetting);
    frames(1);
    ASSERT_NE(Director::findPanel<PanelSetting>(), nullptr);
    // Forced, so the settings panel is gone before the next button of the splash is tapped.
    Director::findPanel<PanelSetting>()->close(true);
    tap(p->buttonRewardJump);
    frames(1);
    EXPECT_NE(Director::findPanel<PanelTryToPlay>(), nullptr);
}

// Every layout-only panel loads and binds the children its layout names.
TEST_F(ChannelPanelsTest, LayoutOnlyPanelsLoadAndBindTheirChildren) {
    // Names the panel in the failure message and copes with a null one. It returns a value, so it
    // cannot use the ASSERT macros, which need a void function.
    auto loaded = [&](PanelBase* p) {
        EXPECT_TRUE(p && p->isLoaded()) << (p ? p->PANEL_NAME() : "null");
        return p;
    };
    auto* a = open<PanelAddToDesktopDouyin>();
    loaded(a);
    EXPECT_TRUE(a->buttonClose && a->game_icon && a->image);
    auto* b = open<PanelFindMeBaidu>();
    loaded(b);
    EXPECT_TRUE(b->buttonClose && b->image);
    auto* w = open<PanelFindMeWeixin>();
    loaded(w);
    EXPECT_TRUE(w->buttonClose && w->game_icon1 && w->game_icon2 && w->image);
    auto* m = open<PanelMoreGameViro>();
    loaded(m);
    EXPECT_TRUE(m->button_close && m->list);
    loaded(open<PanelFriendHutui>());
    loaded(open<PanelMoreGameViroDown>());
    loaded(open<PanelNumber>());
    loaded(open<PanelWarpWithWhite>());
    loaded(open<PanelWarpWithoutAnim>());

    // This is a view and not a panel, so Director does not open it: the test adds it to the root,
    // calls create and learns from the callback whether loading worked.
    auto* view = engine::ui::Root::instance().add(std::make_unique<ViewIconHutuiWechat>());
    bool ok = false;
    view->create([&](bool s) { ok = s; });
    frames(1);
    EXPECT_TRUE(ok);
}

TEST_F(ChannelPanelsTest, FindMePanelsWithPressFeedbackCloseOnTheirButton) {
    auto* d = open<PanelFindMeDouyin>();
    // The children are checked before the tap, which would otherwise go through a null button.
    ASSERT_TRUE(d->buttonClose && d->game_icon && d->image);
    tap(d->buttonClose->guiNode());
    auto* t = open<PanelFindmeToutiao>();
    ASSERT_TRUE(t->buttonClose && t->game_icon1 && t->game_icon2 && t->image);
    tap(t->buttonClose->guiNode());
    // One wait at the end covers the closing of both panels.
    frames(30);
    EXPECT_EQ(Director::findPanel<PanelFindMeDouyin>(), nullptr);
    EXPECT_EQ(Director::findPanel<PanelFindmeToutiao>(), nullptr);
}

}  // namespace
