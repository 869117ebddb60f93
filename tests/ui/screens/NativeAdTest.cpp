#include "ScreenFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "ui/common/PanelLocalBanner.h"
#include "ui/common/PanelLocalInterstitial.h"

namespace {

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
    size_t clicks() const { return fake->sentNamed("/c/clickNativeAdv").size(); }
    static void tap(engine::ui::Node* n) { engine::ui::Root::instance().tapNode(n); }
};

TEST_F(NativeAdTest, InterstitialClickAreasFollowTheMode) {
    struct Case {
        int mode;
        bool small, full;
    };
    for (Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, false, true}, Case{4, true, false},
                   Case{9, false, false}}) {
        db::rixa_db::native_insert_mode = c.mode;
        auto* p = Director::openPanel<PanelLocalInterstitial>(std::any(ad("free_upgrade_power", "a")));
        frames(2);
        EXPECT_EQ(p->buttonPanelSmall->visible(), c.small) << c.mode;
        EXPECT_EQ(p->buttonFull->visible(), c.full) << c.mode;
        EXPECT_FALSE(p->buttonPanel->visible()) << c.mode;
        p->close(true);
        frames(1);
    }
}

TEST_F(NativeAdTest, InterstitialRefillsOnItsOwnPointAndClosesOnce) {
    auto* p = Director::openPanel<PanelLocalInterstitial>(std::any(ad("free_upgrade_power", "a")));
    frames(30);
    EXPECT_EQ(p->state, PanelState::Fill);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("other", "x"));
    EXPECT_EQ(p->advTitle->text(), "a");
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("free_upgrade_power", "b"));
    EXPECT_EQ(p->advTitle->text(), "b");
    EXPECT_EQ(p->state, PanelState::Fill);
    tap(p->btnClick);
    EXPECT_EQ(clicks(), 1u);
    AdvUserData u;
    u.advName = "free_upgrade_power";
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, u);
    tap(p->button_close);  // the player closes before the timer
    frames(30);
    EXPECT_EQ(closedEvents, 1);
    EXPECT_EQ(Director::findPanel<PanelLocalInterstitial>(), nullptr);
}

TEST_F(NativeAdTest, EmptyInterstitialIgnoresClicks) {
    auto* p = Director::openPanel<PanelLocalInterstitial>(std::any(NativeAdvLoadedData{}));
    frames(30);
    EXPECT_EQ(p->state, PanelState::Empty);
    EXPECT_FALSE(p->advIcon->visible());
    tap(p->btnClick);
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(NativeAdTest, BannerTakesEachLoadAndIgnoresClicksWhileEmpty) {
    PanelLocalBanner::installServiceHooks();
    ServiceHooks::showBanner();
    frames(2);
    auto* b = Director::findPanel<PanelLocalBanner>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->panelLayer, PANEL_LAYER::FUNCTION);
    EXPECT_FALSE(b->resNode->visible());
    b->reportClickForTest();
    EXPECT_EQ(clicks(), 0u);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("ban1", "a"));
    KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, ad("free_energy", "b"));
    EXPECT_EQ(b->advName, "free_energy");
    EXPECT_EQ(b->advTitle->text(), "b");
    EXPECT_EQ(b->advIcon->url(), "http://127.0.0.1:1/b.png");
    EXPECT_TRUE(b->resNode->visible());
    tap(b->btnClick);
    EXPECT_EQ(clicks(), 1u);
    ServiceHooks::hideBanner();
    EXPECT_FALSE(b->resNode->visible());
    EXPECT_TRUE(ServiceHooks::hasBanner());
    ServiceHooks::showBanner();
    b->resNode->setVisible(true);
    tap(b->button_close);
    frames(2);
    EXPECT_FALSE(ServiceHooks::hasBanner());
    // The player's close ends with the manual native close.
    auto closes = fake->sentNamed("/c/closeNativeAdv");
    ASSERT_FALSE(closes.empty());
    EXPECT_EQ(closes.back()["data"]["closeType"], 1);
}

}  // namespace
