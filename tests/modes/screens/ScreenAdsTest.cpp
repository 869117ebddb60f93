// Which screens request the banner and the interstitial advertisement, and when: the per-screen hooks
// over the shipped tables, the game screen's own banner during a run, and the win panel's delayed one.
#include <functional>

#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "framework/services/FakeSdkBackend.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/normal/PanelGetGold.h"
#include "modes/normal/PanelLoseGame.h"
#include "modes/normal/PanelPrize.h"
#include "ui/common/PanelEgg.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelSetting.h"
#include "ui/common/mgrGuide.h"

namespace {

class ScreenAds : public ScreensFixture {
  protected:
    FakeSdkBackend* sdk = nullptr;
    std::unique_ptr<mgrAdv> adv;

    void SetUp() override {
        ScreensFixture::SetUp();
        noStartOffers();
        db::rixa_db::b_alert_energy_infinite = 0;
        sdk = FakeSdkBackend::install();
        adv = std::make_unique<mgrAdv>();
        // Every screen's banner slot and every interstitial point on, always shown.
        db::rixa_db::hotfix(R"({"ad_banner_switchs":"1;2;3;4;5;6;7;8;9;10",
                                "ad_banner_ratios":"100;100;100;100;100;100;100;100;100;100",
                                "ad_interstitial_switchs":"1;2;3;4",
                                "ad_interstitial_ratios":"100;100;100;100"})");
        mgrGuide::reset();
    }
    void TearDown() override {
        adv.reset();
        mgrGuide::reset();
        KVSdkMiddleware::reset();
        ScreensFixture::TearDown();
    }
    // Requests of an advertisement point sent to the host, and closings of it.
    int shown(const std::string& point) const { return sent("/c/openAdv", point); }
    int closed(const std::string& point) const { return sent("/c/closeAdv", point); }
    int sent(const char* cmd, const std::string& point) const {
        int n = 0;
        for (auto& j : sdk->sentNamed(cmd)) n += j["data"].value("advId", "") == "unit_" + point;
        return n;
    }
    // Banner and interstitial requests of any screen.
    int screenAdsShown() const {
        int n = 0;
        for (auto& j : sdk->sentNamed("/c/openAdv")) {
            std::string id = j["data"].value("advId", "");
            n += id.rfind("unit_banner_", 0) == 0 || id.rfind("unit_inter_", 0) == 0;
        }
        return n;
    }
    // The tutorial counts as finished for the advertisement hooks only once the game says so.
    void useRealTutorial(bool finished) {
        mgrGuide::installServiceHooks();
        if (finished) mgrGuide::forceFinishGuide(PanelGame::kGuidePower);
    }
    void startRun(PanelGame* g) {
        tap(g->nodeTouchArea);
        ASSERT_TRUE(mgrGame::bStart);
    }
};

struct ScreenCase {
    const char* name;
    std::function<void()> open;
    bool banner, interstitial;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class EveryScreen : public ScreenAds, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EveryScreen, ShowsItsBannerAndItsInterstitialOnlyWhereItsRowNamesThem) {
    const ScreenCase& c = GetParam();
    c.open();
    step(60);
    std::string name = c.name;
    EXPECT_EQ(shown("banner_" + name), c.banner ? 1 : 0);
    EXPECT_EQ(shown("inter_" + name), c.interstitial ? 1 : 0);
    // Nothing of another screen's.
    EXPECT_EQ(screenAdsShown(), (c.banner ? 1 : 0) + (c.interstitial ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EveryScreen,
    ::testing::Values(
        ScreenCase{"PanelMain", [] { Director::openPanel<PanelMain>(); }, true, false},
        // The game screen keeps its banner for the run (below).
        ScreenCase{"PanelGame", [] { Director::openPanel<PanelGame>(); }, false, false},
        ScreenCase{"PanelGetGold", [] { Director::openPanel<PanelGetGold>(std::any(37)); }, true, true},
        ScreenCase{"PanelLoseGame", [] { Director::openPanel<PanelLoseGame>(std::any(5)); }, true, true},
        ScreenCase{"PanelSetting", [] { Director::openPanel<PanelSetting>(); }, true, false},
        ScreenCase{"PanelEnergyInfinite",
                   [] { Director::openPanel<PanelEnergyInfinite>(PanelEnergyInfiniteContext{0, nullptr}); }, true,
                   false},
        ScreenCase{"PanelEgg", [] { Director::openPanel<PanelEgg>(); }, true, false},
        // No row: no advertisement at all.
        ScreenCase{"PanelPrize", [] { Director::openPanel<PanelPrize>(); }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenAds, TheGameScreensBannerShowsForTheRunAndTheResultPanelsBringTheirOwn) {
    // The second stage's power tutorial would hold the screen instead (GameTutorialTest shows it).
    mgrGuide::forceFinishGuide(PanelGame::kGuidePower);
    setAmount("3", 10);
    PanelGame* g = openGame();
    EXPECT_EQ(shown("banner_PanelGame"), 0);
    EXPECT_EQ(closed("banner_PanelGame"), 1);  // entering the stage closes it
    startRun(g);
    EXPECT_EQ(shown("banner_PanelGame"), 1);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, GameEndData{false, true, 9, false});
    EXPECT_EQ(closed("banner_PanelGame"), 2);
    PanelGetGold* win = waitPanel<PanelGetGold>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(shown("inter_PanelGetGold"), 1);
    EXPECT_EQ(shown("banner_PanelGetGold"), 1);
    int winClosings = closed("banner_PanelGetGold");
    tap(win->buttonClose);
    step(60);
    // Back on the game screen, the win panel's banner is gone and the next stage starts without one.
    EXPECT_GT(closed("banner_PanelGetGold"), winClosings);
    EXPECT_EQ(shown("banner_PanelGame"), 1);
    for (int i = 0; i < 120 && !Director::findPanel<PanelPrize>(); ++i) step();
    if (PanelPrize* prize = waitPanel<PanelPrize>()) prize->close(true);
    runFor(2.5);  // the start area comes back
    startRun(g);
    EXPECT_EQ(shown("banner_PanelGame"), 2);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, GameEndData{true, false, 3, false});
    ASSERT_NE(waitPanel<PanelLoseGame>(), nullptr);
    EXPECT_EQ(shown("inter_PanelLoseGame"), 1);
    EXPECT_EQ(shown("banner_PanelLoseGame"), 1);
    EXPECT_EQ(shown("banner_PanelGame"), 2);
}

TEST_F(ScreenAds, AScreensBannerStaysForTheRefreshTimeWhileOtherScreensComeAndGo) {
    Director::openPanel<PanelMain>();
    step(60);
    ASSERT_EQ(shown("banner_PanelMain"), 1);
    // The settings open 1 s later: the main menu's banner is kept.
    Director::openPanel<PanelSetting>();
    step(60);
    EXPECT_EQ(shown("banner_PanelSetting"), 0);
    EXPECT_EQ(closed("banner_PanelMain"), 0);
    Director::closePanel<PanelSetting>();
    runFor(10);
    // Ten seconds after the main menu's banner: the next focus change replaces it.
    Director::openPanel<PanelSetting>();
    step(60);
    EXPECT_EQ(closed("banner_PanelMain"), 1);
    EXPECT_EQ(shown("banner_PanelSetting"), 1);
    // A screen whose banner slot is off closes the shown banner.
    Director::closePanel<PanelSetting>();
    step(2);
    db::rixa_db::hotfix(R"({"ad_banner_switchs":"2;3"})");
    Director::openPanel<PanelEgg>();
    step(60);
    EXPECT_EQ(shown("banner_PanelEgg"), 0);
    EXPECT_EQ(closed("banner_PanelSetting"), 1);
}

TEST_F(ScreenAds, AnInterstitialAsksAtEveryOpeningAndTheGatingSpacesThem) {
    struct Case {
        double after;  // seconds since the last opening
        int total;
    } cases[] = {{0, 1}, {0.25, 1}, {1, 2}, {1, 3}};
    support::addShipped("game");  // the lose panel opens over the game screen, which has loaded its package
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& c : cases) {
        runFor(c.after);
        Director::openPanel<PanelLoseGame>(std::any(5));
        step(1);
        Director::closePanel<PanelLoseGame>();
        EXPECT_EQ(shown("inter_PanelLoseGame"), c.total) << c.after;
    }
}

struct TutorialCase {
    const char* name;
    bool finished;
    int bannerInGuide, instInGuide;
    bool banner, interstitial;
};
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.name; }

class DuringTheTutorial : public ScreenAds, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(DuringTheTutorial, ResultScreensShowAdvertisementsOnlyWhereTheRemoteSwitchesAllow) {
    const TutorialCase& c = GetParam();
    useRealTutorial(c.finished);
    db::rixa_db::b_banner_in_guide = c.bannerInGuide;
    db::rixa_db::b_inst_in_guide = c.instInGuide;
    Director::openPanel<PanelLoseGame>(std::any(5));
    step(60);
    EXPECT_EQ(shown("banner_PanelLoseGame"), c.banner ? 1 : 0);
    EXPECT_EQ(shown("inter_PanelLoseGame"), c.interstitial ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Guide, DuringTheTutorial,
                         ::testing::Values(TutorialCase{"Unfinished", false, 0, 0, false, false},
                                           TutorialCase{"BannersAllowed", false, 1, 0, true, false},
                                           TutorialCase{"InterstitialsAllowed", false, 0, 1, false, true},
                                           TutorialCase{"Finished", true, 0, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenAds, TheRunningTutorialStepHoldsThemBackToo) {
    useRealTutorial(true);
    mgrGuide::curExecutingGuideId = PanelGame::kGuidePower;  // a step shown again
    Director::openPanel<PanelLoseGame>(std::any(5));
    step(60);
    EXPECT_EQ(screenAdsShown(), 0);
}

struct LowButtons {
    const char* name;
    std::vector<int> dialog;  // minimum time, gap, chance, delay
    double openAt;            // engine seconds when the panel opens
    double lastBanner;        // when the previous win panel showed its banner
    bool video;               // the advertisement button was pressed before the delay ended
    bool low;                 // the buttons start at y 880
    bool banner;              // after the delay the banner shows and the buttons return
};
void PrintTo(const LowButtons& c, std::ostream* os) { *os << c.name; }

class WinPanelBanner : public ScreenAds, public ::testing::WithParamInterface<LowButtons> {};

TEST_P(WinPanelBanner, HoldsTheButtonsLowThenMayShowTheBannerAndPutThemBack) {
    const LowButtons& c = GetParam();
    db::rixa_db::b_get_gold_dialog_btn_btm = 1;
    db::rixa_db::get_gold_dialog = c.dialog;
    mgrGame::fGetGoldBtnRecoverTime = static_cast<float>(c.lastBanner);
    runFor(c.openAt - engine::Engine::instance().clock().time());
    Director::openPanel<PanelGetGold>(std::any(37));
    PanelGetGold* p = waitPanel<PanelGetGold>();  // half a second
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->groupBtns, nullptr);
    float place = p->_oriBtnsPosY;
    int before = shown("banner_PanelGetGold");  // the screen's own banner from its focus
    EXPECT_EQ(p->groupBtns->y(), c.low ? 880.0f : place);
    if (c.video) p->on_click_buttonAd();
    runFor(3);  // past the delay of 2 s
    EXPECT_EQ(shown("banner_PanelGetGold") - before, c.banner ? 1 : 0);
    EXPECT_EQ(p->showedBanner, c.banner);
    EXPECT_EQ(p->groupBtns->y(), c.low && !c.banner ? 880.0f : place);
    if (c.banner) {
        EXPECT_NEAR(mgrGame::fGetGoldBtnRecoverTime, c.openAt, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    GetGold, WinPanelBanner,
    ::testing::Values(LowButtons{"Shows", {10, 10, 100, 2}, 11, -100, false, true, true},
                      LowButtons{"TooEarlyInTheSession", {10, 10, 100, 2}, 5, -100, false, false, false},
                      LowButtons{"ChanceZeroKeepsThemLow", {10, 10, 0, 2}, 11, -100, false, true, false},
                      LowButtons{"TooSoonAfterTheLastOne", {10, 10, 100, 2}, 15, 8, false, true, false},
                      LowButtons{"GapPassed", {10, 10, 100, 2}, 20, 8, false, true, true},
                      LowButtons{"NotAfterTheVideo", {10, 10, 100, 2}, 11, -100, true, true, false},
                      LowButtons{"ShortListIsOff", {10, 10, 100}, 11, -100, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
