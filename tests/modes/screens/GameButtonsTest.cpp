/*
 * Checks the buttons around the game screen and the panel that follows a finished stage. The tests
 * set remote switches and save records, open the game, then send an event or tap a button and look
 * at visibility, at the panels Director holds or at the commands a fake host received. Switches,
 * records and mgrGame flags are static and outlive a panel, so SetUp turns the automatic dialogs
 * off and each test turns on what it needs. Where a test opens the game more than once, reopen()
 * clears the panels in between.
 */
#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "framework/core/BASE_MSG.h"
#include "framework/services/FakeSdkBackend.h"
#include "framework/services/mgrSdk.h"
#include "modes/normal/PanelPrize.h"
#include "ui/common/PanelAddDeskTop.h"
#include "ui/common/PanelEgg.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelSetting.h"

namespace {

class GameButtons : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        db::rixa_db::super_gun_dialog = {0, 0, 0};
        db::rixa_db::free_ad_coin_dialog = {0, 0, 0};
        // With no gap and no first delay, the chance in entry 0 alone decides whether an egg is
        // offered. A test that wants one raises just that entry.
        db::rixa_db::egg_dialog = {0, 0, 3, 10, 0};
        db::rixa_db::b_alert_energy_infinite = 0;
    }
    void allowAddDesk() {
        db::rixa_db::isSupportInstallShortcut = true;
        db::rixa_db::b_open_add_desktop_dialog = 1;
    }
    // Which follow-up the screen opened after the last event: "desk", "prize", "egg" or "".
    std::string followUp() {
        // The panel may take some frames to appear, so this polls for up to 60 and returns at the
        // first one found. An empty result therefore costs the full wait.
        for (int i = 0; i < 60; ++i) {
            if (Director::findPanel<PanelAddDeskTop>()) return "desk";
            if (Director::findPanel<PanelPrize>()) return "prize";
            if (Director::findPanel<PanelEgg>()) return "egg";
            step();
        }
        return "";
    }
    // Drops the open panels, so that followUp() cannot find one left over from an earlier case.
    void reopen() {
        Director::reset();
        Director::init();
    }
};

TEST_F(GameButtons, ServiceButtonsFollowTheRemoteSwitches) {
    // The desk button needs shortcut support and no installed shortcut. The hub switch allows a
    // privacy button and qqText picks which: row two shows the first, row three the second, and
    // row four shows neither because hub is 0.
    struct Case {
        bool shortcut, installed, share;
        int hub, qqText;
        bool leisure;
        bool desk, shareBtn, privacy, privacy2, more;
    } cases[] = {
        {false, false, false, 0, 0, false, false, false, false, false, false},
        {true, false, true, 1, 0, true, true, true, true, false, true},
        {true, true, false, 1, 1, false, false, false, false, true, false},
        {false, false, false, 0, 1, false, false, false, false, false, false},
    };
    PanelGame* g = openGame();
    for (const auto& c : cases) {
        db::rixa_db::isSupportInstallShortcut = c.shortcut;
        FileRecord::setData(mgrSdk::RECORD_INSTALL_SHORTCUT, c.installed ? "1" : "");
        db::rixa_db::isShareEnabled = c.share;
        db::rixa_db::b_hub_advanced_setting = c.hub;
        db::rixa_db::b_qq_privacy_btn_text = c.qqText;
        db::rixa_db::isJumpLeisureEnabled = c.leisure;
        g->refreshBtns();
        EXPECT_EQ(g->buttonAddDesk->visible(), c.desk);
        EXPECT_EQ(g->buttonShare->visible(), c.shareBtn);
        EXPECT_EQ(g->buttonPrivacy->visible(), c.privacy);
        EXPECT_EQ(g->buttonPrivacy2->visible(), c.privacy2);
        EXPECT_EQ(g->buttonMoreWonderful->visible(), c.more);
        EXPECT_TRUE(g->buttonBackMain->visible());
        EXPECT_FALSE(g->LLT_buttonSign->visible());
        EXPECT_FALSE(g->LLT_buttonPrize->visible());
        EXPECT_FALSE(g->buttonEnergyInfinite->visible());  // no advertisement here
    }
    db::rixa_db::isSupportInstallShortcut = true;
    FileRecord::setData(mgrSdk::RECORD_INSTALL_SHORTCUT, "");
    g->refreshBtns();
    ASSERT_TRUE(g->buttonAddDesk->visible());
    // The success event alone must hide the button; refreshBtns() is not called again here.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, std::string());
    EXPECT_FALSE(g->buttonAddDesk->visible());
}

TEST_F(GameButtons, ARunHidesTheLeftButtonsAndTheNextStageShowsThemAgain) {
    setAmount("3", 10);
    PanelGame* g = openGame();
    tap(g->nodeTouchArea);
    ASSERT_TRUE(mgrGame::bStart);
    EXPECT_FALSE(g->groupLeftBtns1->visible());
    EXPECT_FALSE(g->LLT_buttonSetting->visible());
    // Called directly to bring the buttons back, so no stage has to be played to its end.
    g->changeVisible(true);
    EXPECT_TRUE(g->groupLeftBtns1->visible());
    EXPECT_TRUE(g->buttonBackMain->visible());
}

// After GAME_NEXT the desktop prompt comes first, then the prize box, then the egg. Row two has
// the shortcut installed and falls through to the prize; row three has neither and gets the egg. A
// running guide holds all three back, and GAME_RESTART goes straight to the egg even with the
// other two switched on.
TEST_F(GameButtons, TheFollowUpAfterAStage) {
    struct Case {
        const char* event;
        bool guiding, deskOn, installed;
        int prizeBox, eggRate;
        std::string expected;
    } cases[] = {
        {"GAME_NEXT", false, true, false, 1, 100, "desk"},
        {"GAME_NEXT", false, true, true, 1, 100, "prize"},
        {"GAME_NEXT", false, false, false, 0, 100, "egg"},
        {"GAME_NEXT", false, false, false, 0, 0, ""},
        {"GAME_NEXT", true, true, false, 1, 100, ""},
        {"GAME_RESTART", false, true, false, 1, 100, "egg"},
    };
    for (const auto& c : cases) {
        reopen();
        // The prompt shows once and the egg keeps the time of its last offer, so both are put
        // back; otherwise an earlier case would change the result of a later one.
        mgrGame::bAlertedAddDesk = false;
        mgrGame::fEggAlertTime = -1000;
        FileRecord::setData(mgrSdk::RECORD_INSTALL_SHORTCUT, c.installed ? "1" : "");
        db::rixa_db::isSupportInstallShortcut = c.deskOn;
        db::rixa_db::b_open_add_desktop_dialog = c.deskOn ? 1 : 0;
        db::rixa_db::b_alert_prize_box = c.prizeBox;
        db::rixa_db::egg_dialog[0] = c.eggRate;
        bool guiding = c.guiding;
        // Captured by value, because the hook is static and stays set after this turn of the loop
        // has ended.
        ServiceHooks::isGuiding = [guiding] { return guiding; };
        openGame();
        KVEventDispatcher::DispatchEventImm(c.event, 0);
        EXPECT_EQ(followUp(), c.expected) << c.event << " " << c.guiding << c.deskOn << c.installed;
    }
}

TEST_F(GameButtons, TheAddDesktopPromptShowsOncePerSaveRecord) {
    allowAddDesk();
    openGame();
    KVEventDispatcher::DispatchEventImm("GAME_NEXT", 0);
    ASSERT_EQ(followUp(), "desk");
    EXPECT_EQ(FileRecord::getData(mgrGame::KEY_ALERTED_ADD_DESK).value_or(""), "True");

    // A new run of the program reads the record: the prize box comes instead.
    mgrGame::resetForTests();
    mgrGame::loadRecord();
    EXPECT_TRUE(mgrGame::bAlertedAddDesk);
    reopen();
    openGame();
    KVEventDispatcher::DispatchEventImm("GAME_NEXT", 0);
    EXPECT_EQ(followUp(), "prize");
}

TEST_F(GameButtons, ButtonsSendTheirHostCommands) {
    // Takes the place of the real host and keeps the commands sent, so they can be counted by
    // name.
    FakeSdkBackend* sdk = FakeSdkBackend::install();
    PanelGame* g = openGame();
    struct Case {
        engine::ui::Button* button;
        const char* cmd;
    } cases[] = {{g->buttonAddDesk, "/c/installShortcut"},
                 {g->buttonShare, "/c/openShare"},
                 {g->buttonPrivacy, "/c/openAdvancedSetting"},
                 {g->buttonMoreWonderful, "/c/jumpLeisureSubject"}};
    for (const auto& c : cases) {
        // The switches may have hidden the button, so it is shown by hand before the tap.
        c.button->setVisible(true);
        tap(c.button);
        EXPECT_EQ(sdk->sentNamed(c.cmd).size(), 1u) << c.cmd;
    }

    allowAddDesk();
    Director::openPanel<PanelAddDeskTop>();
    auto* p = waitPanel<PanelAddDeskTop>();
    ASSERT_NE(p, nullptr);
    tap(p->buttonGo);
    // Two in total: one from the game screen's own button above and one from this panel.
    EXPECT_EQ(sdk->sentNamed("/c/installShortcut").size(), 2u);
    step(30);
    EXPECT_EQ(Director::findPanel<PanelAddDeskTop>(), nullptr);
    KVSdkMiddleware::reset();
}

TEST_F(GameButtons, SettingsOpenAndBackLeavesForTheMainMenu) {
    PanelGame* g = openGame();
    tap(g->LLT_buttonSetting);
    auto* settings = waitPanel<PanelSetting>();
    ASSERT_NE(settings, nullptr);
    settings->close(true);
    step(2);

    ASSERT_NE(g->runSceneRef.get(), nullptr);
    // Leaving destroys the game panel, so the raw pointer must not be used after the tap. The weak
    // reference turns null instead and proves that the panel is really gone, not just hidden.
    engine::WeakRef<PanelGame> game(g);
    tap(g->buttonBackMain);
    EXPECT_NE(waitPanel<PanelMain>(), nullptr);
    EXPECT_EQ(game.get(), nullptr);
    EXPECT_EQ(Director::findPanel<PanelGame>(), nullptr);
    // The hero belongs to the run's scene, so finding no player shows that the scene went with the
    // panel.
    EXPECT_EQ(engine::Scene::instance().find("player", true), nullptr);
}

}  // namespace
