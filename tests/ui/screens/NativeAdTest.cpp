/*
 * Drives the interstitial and banner panels that draw native advertisements, plus a screen button
 * that depends on the banner. Content arrives as NATIVE_ADV_LOADED events, either handed over when
 * the panel opens or dispatched later, and clicks are counted as requests at the scripted backend.
 * The interstitial accepts refills for its own advertisement point, while the banner takes
 * whichever load comes last. The remote values in db::rixa_db are set by the tests before the step
 * that reads them.
 */
#include "ScreenFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "ui/common/PanelLocalBanner.h"
#include "ui/common/PanelLocalInterstitial.h"

namespace {

// The fixture is itself the listener for UI_PANEL_CLOSED, so a panel that reports its closing
// twice shows up as closedEvents being 2.
struct NativeAdTest : ScreenFixture, IEventListener {
    int closedEvents = 0;
    bool isListenerValid() override { return true; }
    void SetUp() override {
        ScreenFixture::SetUp();
        KVEventDispatcher::RegisterEvent(BASE_MSG::UI_PANEL_CLOSED, this,
                                         [this](const std::any&) { ++closedEvents; });
    }
    static NativeAdvLoadedData ad(const std::string& point, const std::string& title) {
        NativeAdvLoadedData d;
        d.userData.advName = point;
        d.nativeData.title = title;
        d.nativeData.desc = title + " desc";
        d.nativeData.url = "http://127.0.0.1:1/" + title + ".png";
        return d;
    }
    // Counts since the backend was started, so a later check in a test includes the earlier taps.
    size_t clicks() const { return fake->sentNamed("/c/clickNativeAdv").size(); }
    static void tap(engine::ui::Node* n) { engine::ui::Root::instance().tapNode(n); }
};

TEST_F(NativeAdTest, InterstitialClickAreasFollowTheMode) {
    struct Case {
        int mode;
        bool small, full;
    };
    // Modes 2 and 4 give the small click area, 3 the full one, and 1 gives neither. Mode 9 stands
    // for a value outside these and behaves like 1.
    for (Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, false, true}, Case{4, true, false},
                   Case{9, false, false}}) {
        db::rixa_db::native_insert_mode = c.mode;
        auto* p = Director::openPanel<PanelLocalInterstitial>(std::any(ad("free_upgrade_power", "a")));
        frames(2);
        EXPECT_EQ(p->buttonPanelSmall->visible(), c.small) << c.mode;
        EXPECT_EQ(p->buttonFull->visible(), c.full) << c.mode;
        EXPECT_FALSE(p->buttonPanel->visible()) << c.mode;
        // Closed and given a frame, so that the next mode is applied to a newly opened panel.
        p->close(true);
        frames(1);
    }
}

TEST_F(NativeAdTest, InterstitialRefillsOnItsOwnPointAndClosesOnce) {
    auto* p = Director::openPanel<PanelLocalInterstitial>(std::any(ad("free_upgrade_power", "a")));
    frames(30);
    EXPECT_EQ(p->state, PanelState::Fill);
    // A load for another point must not replace the content; the next one, for the panel's own
    // point, does so without leaving the Fill state.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("other", "x"));
    EXPECT_EQ(p->advTitle->text(), "a");
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("free_upgrade_power", "b"));
    EXPECT_EQ(p->advTitle->text(), "b");
    EXPECT_EQ(p->state, PanelState::Fill);
    tap(p->btnClick);
    EXPECT_EQ(clicks(), 1u);
    // The reported success must carry the panel's own point; it sets off the delayed close that
    // the tap below gets ahead of.
    AdvUserData u;
    u.advName = "free_upgrade_power";
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, u);
    tap(p->button_close);  // the player closes before the timer
    // Long enough for the delayed close to come due after the panel is gone; it must not add a
    // second closed event.
    frames(30);
    EXPECT_EQ(closedEvents, 1);
    EXPECT_EQ(Director::findPanel<PanelLocalInterstitial>(), nullptr);
}

TEST_F(NativeAdTest, EmptyInterstitialIgnoresClicks) {
    // Default-constructed data has no content to draw, which puts the panel in the Empty state
    // instead of Fill.
    auto* p = Director::openPanel<PanelLocalInterstitial>(std::any(NativeAdvLoadedData{}));
    frames(30);
    EXPECT_EQ(p->state, PanelState::Empty);
    EXPECT_FALSE(p->advIcon->visible());
    tap(p->btnClick);
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(NativeAdTest, BannerTakesEachLoadAndIgnoresClicksWhileEmpty) {
    PanelLocalBanner::installServiceHooks();
    // The hook opens the panel itself; no openPanel call is needed here.
    ServiceHooks::showBanner();
    frames(2);
    auto* b = Director::findPanel<PanelLocalBanner>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->panelLayer, PANEL_LAYER::FUNCTION);
    EXPECT_FALSE(b->resNode->visible());
    // Calls the report directly, because the content node with its button is hidden while the
    // banner is empty.
    b->reportClickForTest();
    EXPECT_EQ(clicks(), 0u);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("ban1", "a"));
    // Unlike the interstitial, the banner switches to the new point, so the second load replaces
    // "ban1".
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("free_energy", "b"));
    EXPECT_EQ(b->advName, "free_energy");
    EXPECT_EQ(b->advTitle->text(), "b");
    EXPECT_EQ(b->advIcon->url(), "http://127.0.0.1:1/b.png");
    EXPECT_TRUE(b->resNode->visible());
    tap(b->btnClick);
    EXPECT_EQ(clicks(), 1u);
    ServiceHooks::hideBanner();
    // Hiding drops the content but keeps the panel open, which is why hasBanner still holds and b
    // stays usable.
    EXPECT_FALSE(b->resNode->visible());
    EXPECT_TRUE(ServiceHooks::hasBanner());
    // Shown again, it stays empty until new content arrives: no click goes to the old advertisement.
    ServiceHooks::showBanner();
    EXPECT_TRUE(b->visible());
    EXPECT_FALSE(b->resNode->visible());
    b->reportClickForTest();
    EXPECT_EQ(clicks(), 1u);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("free_energy", "c"));
    EXPECT_TRUE(b->resNode->visible());
    EXPECT_EQ(b->advTitle->text(), "c");
    tap(b->button_close);
    frames(2);
    EXPECT_FALSE(ServiceHooks::hasBanner());
    // The player's close ends with the manual native close.
    auto closes = fake->sentNamed("/c/closeNativeAdv");
    ASSERT_FALSE(closes.empty());
    // Only the last close request is compared, so earlier ones, if there are any, do not matter.
    EXPECT_EQ(closes.back()["data"]["closeType"], 1);
}

// A screen with a native-banner go-button: "PanelSetting" has banner slot 5.
constexpr const char* kGoPackage = R"({
  "package": "bgo",
  "items": {
    "PanelSetting": { "size": [576, 1024], "controllers": { "checkAd": ["off", "on"] }, "children": [
      { "name": "CC_LB_buttonNativeBannerGo", "kind": "button", "xy": [20, 900], "size": [120, 60],
        "title": "go" } ] }
  }
})";

// PANEL_NAME returns just "go"; the name "PanelSetting", to which the slot belongs, appears only
// in the source url.
struct GoScreen : PanelBase {
    std::string getSourceName() override { return "ui://bgo/PanelSetting"; }
    std::string PANEL_NAME() const override { return "go"; }
};

TEST_F(NativeAdTest, GoButtonShowsOnlyWithAVisibleFilledBannerAndReportsOneClick) {
    auto r = engine::ui::LayoutCompiler::compileSource(kGoPackage, "bgo.json", "bgo");
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_NE(engine::ui::Package::addPackage(r.bytes), nullptr);
    PanelLocalBanner::installServiceHooks();
    auto* screen = Director::openPanel<GoScreen>();
    frames(3);
    auto* go = screen->resNode->getChild("CC_LB_buttonNativeBannerGo");
    ASSERT_NE(go, nullptr);
    auto* checkAd = screen->resNode->getController("checkAd");
    EXPECT_FALSE(go->visible());  // the slot is off
    // The remote configuration switches the slot on later; the next focus change picks it up.
    db::rixa_db::ad_banner_switchs = {5};
    db::rixa_db::ad_banner_ratios = {100};
    db::rixa_db::ad_banner_go_switchs = {5};
    // Repeated focus changes would stack click handlers if each one added its own; the single
    // click counted further down rules that out.
    for (int i = 0; i < 3; ++i) {
        screen->onFocus(false);
        screen->onFocus(true);
    }
    frames(2);
    EXPECT_FALSE(go->visible());  // no banner panel yet
    // The button needs a banner that is open, visible and filled, and these conditions are met one
    // at a time from here on.
    auto* banner = Director::openPanel<PanelLocalBanner>();
    frames(3);
    ASSERT_NE(banner->resNode, nullptr);
    EXPECT_FALSE(go->visible());  // the banner is open but empty
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("banner_PanelSetting", "a"));
    frames(1);
    EXPECT_TRUE(go->visible());
    // The controller follows the button: page 1, "on", while it shows and page 0, "off", when it
    // is hidden.
    EXPECT_EQ(checkAd->selectedIndex(), 1);
    tap(go);
    EXPECT_EQ(clicks(), 1u);  // one report whatever the number of focus changes
    // Hiding the banner empties it, so showing it again is not enough and the button waits for
    // load "b".
    ServiceHooks::hideBanner();
    frames(1);
    EXPECT_FALSE(go->visible());
    EXPECT_EQ(checkAd->selectedIndex(), 0);
    ServiceHooks::showBanner();
    frames(1);
    EXPECT_FALSE(go->visible());  // shown again, still empty
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("banner_PanelSetting", "b"));
    frames(1);
    EXPECT_TRUE(go->visible());
    // Without the screen in the go list the button stays hidden.
    db::rixa_db::ad_banner_go_switchs = {};
    // One frame is enough here; dropping the screen from the list takes effect without a focus
    // change.
    frames(1);
    EXPECT_FALSE(go->visible());
}

}  // namespace
