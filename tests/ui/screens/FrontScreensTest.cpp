/*
 * Checks the screens a player meets first: loading, the main menu, settings, and the consent with
 * its policy viewer. A test sets remote switches, channel information or saved records, opens a
 * panel through Director, drives it with taps and events and then reads its widgets. The switches
 * are set before a panel opens, so a test that changes one opens the panel again. Several settings
 * are static and outlast a panel, and tests put some of them back at their end.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include "ScreenFixture.h"
#include "app/GameWiring.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/WebClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Group.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/SceneSplash.h"
#include "framework/core/build_config.h"
#include "framework/services/VibrationSetting.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/normal/mgrGame.h"
#include "ui/base/ScaleButton.h"
#include "ui/common/AdvanceSettingData.h"
#include "ui/common/PanelLoading.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelPrivacy.h"
#include "ui/common/PanelPrivacyTip.h"
#include "ui/common/PanelSetting.h"

namespace {

// The fixture is itself a listener and counts WAIT_LOADING_CLOSE, so a test can tell one report of
// the end of loading from two. The game wiring is connected in SetUp, before a test opens a
// screen.
struct FrontScreensTest : ScreenFixture, IEventListener {
    int loadingClosed = 0;
    bool isListenerValid() override { return true; }
    void SetUp() override {
        ScreenFixture::SetUp();
        GameWiring::connect();
        KVEventDispatcher::RegisterEvent(BASE_MSG::WAIT_LOADING_CLOSE, this,
                                         [this](const std::any&) { ++loadingClosed; });
    }
    // The id is handed over as the panel's context. A RES_LOAD_END that carries another id does
    // not close this panel.
    PanelLoading* openLoading(int id = 7) {
        auto* p = Director::openPanel<PanelLoading>(std::any(id));
        frames(2);
        return p;
    }
    static void tap(engine::ui::Node* n) { engine::ui::Root::instance().tapNode(n); }
};

TEST_F(FrontScreensTest, LoadingShowsProgressAndClosesOnItsOwnLoadEnd) {
    PanelLoading* p = openLoading();
    ASSERT_TRUE(p->isLoaded());
    EXPECT_EQ(p->labelProgress->text(), "0%");
    EXPECT_FALSE(p->buttonAgeTip->visible());
    EXPECT_FALSE(p->labelLicenseInfo->visible());
    EXPECT_TRUE(p->loaderLogo1->visible());
    EXPECT_NE(std::find(statIds().begin(), statIds().end(), "20000"), statIds().end());
    struct Case {
        float p;
        const char* text;
    };
    // The text cuts the percentage off instead of rounding it: 0.999 shows 99% and 0.456 shows
    // 45%, so 100% does not appear before loading is complete. The bar keeps the uncut value, 99.9
    // for the same input. The values fall from case to case, so the display follows downwards too.
    for (Case c : {Case{1.0f, "100%"}, Case{0.999f, "99%"}, Case{0.456f, "45%"}, Case{0.0f, "0%"}}) {
        KVEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, c.p);
        EXPECT_EQ(p->labelProgress->text(), c.text);
        EXPECT_NEAR(p->progressBardLoading->value(), c.p * 100, 1e-3);
    }
    KVEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 6);  // another scene's id
    EXPECT_EQ(loadingClosed, 0);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 7);
    // The close is reported within the dispatch; the panel itself is looked for only after two
    // more frames.
    EXPECT_EQ(loadingClosed, 1);
    frames(2);
    EXPECT_EQ(Director::findPanel<PanelLoading>(), nullptr);
}

TEST_F(FrontScreensTest, AgeNoteMakesTheLoadingScreenWaitForOneTap) {
    // The channel information has to be in place before the panel opens, which is when the age
    // button and the licence text are expected to be set.
    mgrSdk::baseChannelInfo = SdkStruct::R_getBaseChannelInfoResult{};
    mgrSdk::baseChannelInfo->isShowAgeLevelInfo = true;
    mgrSdk::baseChannelInfo->isShowLicenceInfo = true;
    mgrSdk::baseChannelInfo->licenceInfo = "licence 123";
    mgrSdk::baseChannelInfo->gameName = "Tarnwick";
    PanelLoading* p = openLoading();
    EXPECT_TRUE(p->buttonAgeTip->visible());
    EXPECT_EQ(p->labelLicenseInfo->text(), "licence 123");
    EXPECT_TRUE(p->loaderLogo2->visible());
    KVEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 7);
    // The matching id has arrived, but with the age note on show the panel only displays its tap
    // hint and waits.
    EXPECT_EQ(loadingClosed, 0);
    EXPECT_TRUE(p->labelClickTip->visible());
    tap(p->resNode);
    // The second tap finds the loading already reported as closed and must not report it again, so
    // the count stays at 1.
    tap(p->resNode);
    EXPECT_EQ(loadingClosed, 1);
}

TEST_F(FrontScreensTest, ChannelInformationWinsOverTheRemoteAgeFlag) {
    db::rixa_db::isShowAgeLevelInfo = true;
    // Channel information that is present decides by its own flag, here left at its default, even
    // though the remote flag is on. Only when there is none, as further down, does the remote flag
    // count.
    mgrSdk::baseChannelInfo = SdkStruct::R_getBaseChannelInfoResult{};
    EXPECT_FALSE(openLoading()->buttonAgeTip->visible());
    // Clears away the first loading panel, so the second opening builds a new one that reads the
    // changed information.
    Director::reset();
    Director::init();
    mgrSdk::baseChannelInfo.reset();
    EXPECT_TRUE(openLoading()->buttonAgeTip->visible());
}

TEST_F(FrontScreensTest, FirstScreenIsTheChallengeLobbyWhenTheSwitchAsks) {
    db::rixa_db::b_enter_challenge = 0;
    SceneSplash::openFirstScreen();
    frames(1);
    ASSERT_NE(Director::findPanel<PanelMain>(), nullptr);
    // The menu has to be gone before the second call, or the check that no menu opened would find
    // this one.
    Director::findPanel<PanelMain>()->close(true);
    frames(1);
    db::rixa_db::b_enter_challenge = 1;
    SceneSplash::openFirstScreen();
    frames(1);
    // The lobby was asked for (its package is not part of this fixture), not the menu.
    EXPECT_EQ(Director::findPanel<PanelMain>(), nullptr);
    // A missing menu would also fit a call that did nothing; the flag shows that the way to the
    // challenge was really taken.
    EXPECT_TRUE(mgrChallengeGame::bChallenge);
    EXPECT_FALSE(mgrChallengeGame::bChallengeVedIdov);
    // The switch is static, so it is set back for the tests that follow.
    db::rixa_db::b_enter_challenge = 0;
}

TEST_F(FrontScreensTest, MainMenuEntriesFollowTheRemoteSwitches) {
    auto* m = Director::openPanel<PanelMain>();
    frames(1);
    EXPECT_EQ(m->panelStyle, PANEL_STYLE::FULL);
    EXPECT_TRUE(m->buttonStartGameVedIdov->visible());
    EXPECT_FALSE(m->buttonLaunchReward->visible());
    m->close(true);
    // The menu is closed by force and opened again, because the switches are set before an opening
    // and not while the menu is up.
    db::rixa_db::b_show_mao_shan = 0;
    db::rixa_db::isSupportLaunchReward = true;
    m = Director::openPanel<PanelMain>();
    frames(1);
    EXPECT_FALSE(m->buttonStartGameVedIdov->visible());
    EXPECT_TRUE(m->buttonLaunchReward->visible());
    tap(m->buttonChallengeMode);
    // Set by hand, so that the next opening has something to clear.
    mgrGame::bNormal = true;
    m->close(true);
    m = Director::openPanel<PanelMain>();  // each opening clears the mode flag
    frames(1);
    EXPECT_FALSE(mgrGame::bNormal);
    tap(m->buttonNormalMode);
    EXPECT_TRUE(mgrGame::bNormal);
    // Both ids must be among those sent; neither their order nor other ids matter here.
    auto ids = statIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "52001"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "52002"), ids.end());
    frames(30);
    EXPECT_EQ(Director::findPanel<PanelMain>(), nullptr);
    // The tap on the normal mode left its flag set, and this clears it for later tests.
    mgrGame::resetForTests();
}

TEST_F(FrontScreensTest, TheChallengeEnergyOfferOpensAsOneInstance) {
    // The offer's layout is in a package of its own, which is added before the panel is asked for.
    addShipped("energy");
    // The hook is set from outside by the wiring, so the test makes sure it is there before
    // calling it.
    ASSERT_TRUE(mgrChallengeGame::openEnergyOffer);
    // The lobby's button and a refused start each ask for it.
    mgrChallengeGame::openEnergyOffer([] {});
    mgrChallengeGame::openEnergyOffer([] {});
    frames(30);
    // Counts over the stacks of all layers. Looking the panel up by type would return a single
    // result and so hide a second copy.
    int offers = 0;
    for (int i = 0; i < PANEL_LAYER::COUNT; ++i)
        for (PanelBase* p : Director::stackOf(i)) offers += dynamic_cast<PanelEnergyInfinite*>(p) != nullptr;
    EXPECT_EQ(offers, 1);
}

struct SettingTest : FrontScreensTest {
    PanelSetting* open() {
        auto* s = Director::openPanel<PanelSetting>();
        frames(30);
        return s;
    }
    // A missing controller gives -1, which matches no page, so the comparison fails without
    // reading through a null pointer.
    static int page(engine::ui::Controller* c) { return c ? c->selectedIndex() : -1; }
    static void tapSwitch(ScaleButton* b) { tap(b->guiNode()); }
};

TEST_F(SettingTest, MusicSwitchTwiceSavesOffThenOn) {
    PanelSetting* s = open();
    ASSERT_NE(s->musicCtrl, nullptr);
    // Page 0 of a switch means on and page 1 off. Each tap must change the saved value and the
    // page together: off is "0" with page 1, on is "1" with page 0.
    EXPECT_EQ(page(s->musicCtrl), 0);
    tapSwitch(s->buttonSwitchMusic);
    EXPECT_EQ(FileRecord::getData("music"), "0");
    EXPECT_EQ(page(s->musicCtrl), 1);
    tapSwitch(s->buttonSwitchMusic);
    EXPECT_EQ(FileRecord::getData("music"), "1");
    EXPECT_EQ(page(s->musicCtrl), 0);
    // The effect switch is separate from music: it acts on mgrSound and turns its own controller.
    tapSwitch(s->buttonSwitchEffect);
    EXPECT_FALSE(mgrSound::soundEnabled());
    EXPECT_EQ(page(s->soundCtrl), 1);
}

TEST_F(SettingTest, SwitchesShowTheSavedStateAndRemoteGroups) {
    // The saved states are written before the panel opens, since the pages are expected to show
    // them without a tap.
    FileRecord::setData("sound", "0");
    mgrVideoRecorder::setUserOpenVideoRecord(false);
    db::rixa_db::s_kefu_text = "mail@example.com";
    PanelSetting* s = open();
    EXPECT_EQ(page(s->soundCtrl), 1);
    EXPECT_EQ(page(s->videoRecordCtrl), 1);
    // Without recording support the whole group is hidden, although its controller already shows
    // the saved off state.
    EXPECT_FALSE(s->groupVideoRecord->visible());
    EXPECT_FALSE(s->buttonAdvanceSetting->visible());
    EXPECT_EQ(s->labelMail->text(), "mail@example.com");
    s->close(true);
    db::rixa_db::isSupportRecordShare = true;
    s = open();
    EXPECT_TRUE(s->groupVideoRecord->visible());
    // The saved choice was off, so one tap turns recording on and brings the page back to 0.
    tapSwitch(s->buttonSwithchVideo);
    EXPECT_TRUE(mgrVideoRecorder::getUserOpenVideoRecord());
    EXPECT_EQ(page(s->videoRecordCtrl), 0);
}

// The switch shows the vibration the game gives. Without the channel's support (the desktop build)
// it shows off, and each tap turns the player's own switch on.
TEST_F(SettingTest, VibrationSwitchShowsTheEffectiveVibration) {
    VibrationSetting::reset();
    db::rixa_db::isSupportVibrate = false;
    PanelSetting* s = open();
    EXPECT_TRUE(VibrationSetting::enabled);
    EXPECT_EQ(page(s->vibrateCtrl), 1);
    // Two rounds, because a plain toggle would switch the setting off on the first tap and on
    // again with the second.
    for (int i = 0; i < 2; ++i) {
        tapSwitch(s->buttonShake);
        EXPECT_TRUE(VibrationSetting::enabled);
        EXPECT_EQ(page(s->vibrateCtrl), 1);
    }
    s->close(true);
    // With support present, what the player feels is the player's own switch, so from here on taps
    // do alternate: off with page 1, then on with page 0.
    db::rixa_db::isSupportVibrate = true;
    s = open();
    EXPECT_EQ(page(s->vibrateCtrl), 0);
    tapSwitch(s->buttonShake);
    EXPECT_FALSE(VibrationSetting::enabled);
    EXPECT_EQ(page(s->vibrateCtrl), 1);
    tapSwitch(s->buttonShake);
    EXPECT_TRUE(VibrationSetting::enabled);
    EXPECT_EQ(page(s->vibrateCtrl), 0);
    // Support and the player's switch are both static and are put back here.
    db::rixa_db::isSupportVibrate = false;
    VibrationSetting::reset();
}

TEST_F(SettingTest, HiddenSequenceOpensTheDebugMenuOnceAndAWrongTapEndsIt) {
    PanelSetting* s = open();
    // Turns each step of the sequence into a tap on the music or the effect switch.
    for (auto t : PanelSetting::debugSequence)
        tapSwitch(t == PanelSetting::Tap::Music ? s->buttonSwitchMusic : s->buttonSwitchEffect);
    EXPECT_EQ(s->debugOpened, 1);
    for (auto t : PanelSetting::debugSequence)
        tapSwitch(t == PanelSetting::Tap::Music ? s->buttonSwitchMusic : s->buttonSwitchEffect);
    // The whole sequence a second time on the same panel leaves the count at 1.
    EXPECT_EQ(s->debugOpened, 1);
    s->close(true);

    // A new panel starts with a new count and a new attempt, so the result below does not come
    // from the first one.
    s = open();
    tapSwitch(s->buttonSwitchEffect);  // the sequence starts with music
    for (auto t : PanelSetting::debugSequence)
        tapSwitch(t == PanelSetting::Tap::Music ? s->buttonSwitchMusic : s->buttonSwitchEffect);
    // The first tap was wrong, and that ends the attempt for this panel: even the complete
    // sequence after it opens nothing.
    EXPECT_EQ(s->debugOpened, 0);
}

TEST_F(SettingTest, TheTapSequenceIsTheBuildSettingAndAnEmptyOneOpensNothing) {
    using T = PanelSetting::Tap;
    // In the letters parseSequence reads, m for music and s for sound, this is mmsmss.
    EXPECT_EQ(PanelSetting::debugSequence,
              (std::vector<T>{T::Music, T::Music, T::Sound, T::Music, T::Sound, T::Sound}));
    EXPECT_EQ(PanelSetting::parseSequence("ms"), (std::vector<T>{T::Music, T::Sound}));
    // One unknown letter voids the whole sequence; the part before it is not kept.
    EXPECT_TRUE(PanelSetting::parseSequence("mx").empty());
    // The sequence is static, so it is saved here and put back as the last step.
    auto kept = PanelSetting::debugSequence;
    PanelSetting::debugSequence = PanelSetting::parseSequence("");
    PanelSetting* s = open();
    for (auto t : kept) tapSwitch(t == T::Music ? s->buttonSwitchMusic : s->buttonSwitchEffect);
    // Six more taps, starting with the effect switch, so that neither the former sequence nor an
    // unrelated run of taps opens the menu.
    for (int i = 0; i < 6; ++i) tapSwitch(i % 2 ? s->buttonSwitchMusic : s->buttonSwitchEffect);
    EXPECT_EQ(s->debugOpened, 0);
    PanelSetting::debugSequence = kept;
}

TEST_F(FrontScreensTest, ConsentIsDueOnlyWhenAskedAndNotAgreed) {
    struct Case {
        int remote;
        const char* agreed;
        bool due;
    };
    for (Case c : {Case{0, nullptr, false}, Case{1, nullptr, true}, Case{1, "", true}, Case{1, "1", false}}) {
        // Starts each case with fresh records, so an agreement stored in one round cannot decide
        // the next.
        FileRecord::reset();
        FileRecord::init(nullptr);
        // A null leaves the record unwritten, as for a player who was never asked. With the remote
        // value at 0 no consent is due, whatever is stored.
        if (c.agreed) FileRecord::setData("bAgree", c.agreed);
        db::rixa_db::b_auto_alert_advanced_setting = c.remote;
        EXPECT_EQ(PanelPrivacyTip::needsConsent(), c.due) << c.remote << " " << (c.agreed ? c.agreed : "-");
    }
}

TEST_F(FrontScreensTest, ConsentYesStoresAgreementAndNoAsksTheHostToExit) {
    // Set before the opening; the refusal and the second policy button are both expected to be
    // visible with it.
    db::rixa_db::b_qq_privacy_btn_text = 1;
    auto* t = Director::openPanel<PanelPrivacyTip>();
    frames(30);
    EXPECT_EQ(t->panelLayer, PANEL_LAYER::TOP);
    EXPECT_TRUE(t->buttonNo->visible());
    EXPECT_TRUE(t->buttonPrivacy2->visible());
    tap(t->buttonNo);
    EXPECT_EQ(fake->sentNamed("/c/exitGame").size(), 1u);
    // Refusing sends the exit request and nothing more: the consent stays up, and no agreement is
    // stored.
    EXPECT_NE(Director::findPanel<PanelPrivacyTip>(), nullptr);
    tap(t->buttonPrivacy2);
    frames(30);
    auto* doc = Director::findPanel<PanelPrivacy>();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->labelTitle->text(), "用户协议");
    // The viewer is closed by force before the consent's own button is tapped.
    doc->close(true);
    tap(t->buttonYes);
    EXPECT_EQ(FileRecord::getData("bAgree"), "1");
    // The stored "1" is what needsConsent looks for, so the question is not due again.
    EXPECT_FALSE(PanelPrivacyTip::needsConsent());
}

TEST_F(FrontScreensTest, PolicyViewerScrollsTheTextAndTakesOnlyPolicyText) {
    // The address is not a URL, so the replies below, handed straight to onDocument, are what the
    // text can change from. Without a title in the data the viewer uses its default one.
    auto* doc = Director::openPanel<PanelPrivacy>(std::any(AdvanceSettingData{"not-a-url", std::nullopt}));
    frames(30);
    EXPECT_EQ(doc->labelTitle->text(), "隐私政策");
    // The text has to be a child of the list, since the list is what scrolls.
    EXPECT_EQ(doc->text_desc->parent(), doc->list);
    std::string before = doc->text_desc->text();
    // A JSON object without the expected field, text that is no JSON, and a JSON array: each one
    // has to leave the shown text as it was.
    for (const char* reply : {"{\"other\":1}", "not json", "[1,2]"}) {
        doc->onDocument(true, reply);
        EXPECT_EQ(doc->text_desc->text(), before) << reply;
    }
    // The body is well formed, but the request is marked as failed, and that alone is enough to
    // ignore it.
    doc->onDocument(false, "{\"policyText\":\"x\"}");
    EXPECT_EQ(doc->text_desc->text(), before);
    doc->onDocument(true, "{\"policyText\":\"第一条\"}");
    EXPECT_EQ(doc->text_desc->text(), "第一条");
}

// The consent's two buttons fetch their documents from the build's resource server.
TEST_F(FrontScreensTest, PolicyButtonsFetchTheDocumentsFromTheResourceServer) {
    // The build's own address is checked first, because the test replaces it further down.
    EXPECT_EQ(PanelPrivacyTip::policyBaseUrl, build_config::resource_server_url);
    EXPECT_TRUE(
        engine::WebClient::isAbsoluteUrl(PanelPrivacyTip::policyBaseUrl + PanelPrivacyTip::PRIVACY_PATH));
    LoopbackServer server;
    for (auto [path, text] : {std::pair{PanelPrivacyTip::PRIVACY_PATH, "隐私政策正文"},
                              std::pair{PanelPrivacyTip::AGREEMENT_PATH, "用户协议正文"}}) {
        // Each path answers with a different text, so the checks below can tell which of the two
        // documents a button asked for.
        std::string body = std::string(R"({"policyText":")") + text + "\"}";
        // The handler runs later, when the loop's variables are gone, so it takes its own copy of
        // the body.
        server.server().Get(path, [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
    }
    // A failed ASSERT leaves the test here, before policyBaseUrl is changed, so there is nothing
    // to put back yet.
    ASSERT_TRUE(server.start());
    db::rixa_db::b_qq_privacy_btn_text = 1;
    std::string saved = PanelPrivacyTip::policyBaseUrl;
    // The requests now go to the local server. The address is replaced before the consent opens
    // and before either button is tapped.
    PanelPrivacyTip::policyBaseUrl = server.url("");
    auto* t = Director::openPanel<PanelPrivacyTip>();
    frames(30);
    // The reply travels over a real connection while frames() moves the game on, so this runs a
    // frame, looks, and sleeps 2 ms, for at most 5 s of real time. Panel and text are tested for
    // null, because the viewer may not be up or bound yet. On a match it closes the viewer, so the
    // next check cannot find the old one.
    auto shows = [&](const char* text) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            frames(1);
            auto* doc = Director::findPanel<PanelPrivacy>();
            if (doc && doc->text_desc && doc->text_desc->text() == text) {
                doc->close(true);
                frames(1);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    tap(t->buttonPrivacy);
    EXPECT_TRUE(shows("隐私政策正文"));
    tap(t->buttonPrivacy2);
    EXPECT_TRUE(shows("用户协议正文"));
    // The EXPECT checks above do not leave the test when they fail, so the address is put back in
    // that case too.
    PanelPrivacyTip::policyBaseUrl = saved;
}

}  // namespace
