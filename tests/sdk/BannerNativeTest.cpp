/*
 * Tests when banner and native ads load, refresh and answer, using fake channel classes in place
 * of a real ad network. The fakes keep the callbacks they receive in static fields, so a test can
 * answer late, after a close or after a timeout has passed. Calls to step() move the time that
 * drives refreshes and timeouts. SetUp resets the static counters and hold flags, which would
 * otherwise carry over between tests.
 */
#include <gtest/gtest.h>

#include "sdk/SdkTestSupport.h"
#include "sdk/ads/KVAdvBannerManager.h"
#include "sdk/ads/KVAdvNativeManager.h"
#include "sdk/core/KVConfig.h"

using namespace KVSDK;
using sdktest::SdkTest;

namespace {
// A channel banner whose loads answer at once unless held; shows answer at once unless held.
struct FakeBanner : KVChannelBannerAd {
    static inline int loads = 0, closes = 0;
    // While a flag is set, the answer is parked in pendingLoad or pendingShow until the test calls
    // it. Passing nullopt to an answer means success.
    static inline bool holdLoad = false, holdShow = false;
    static inline Answer pendingLoad, pendingShow;
    void Init(const std::string&) override {}
    void load(Answer cb) override {
        ++loads;
        if (holdLoad) {
            pendingLoad = cb;
        } else {
            cb(std::nullopt);
        }
    }
    void show(const KVBannerStyle&, Answer showBack, std::function<void()> clickBack) override {
        click = clickBack;
        if (holdShow) {
            pendingShow = showBack;
        } else {
            showBack(std::nullopt);
        }
    }
    void close() override { ++closes; }
    void destroy() override {}
    // Set by show(), so calling it stands for a user's tap and needs an earlier show.
    static inline std::function<void()> click;
};
struct FakeNative : KVChannelNativeAd {
    static inline int loads = 0;
    static inline Answer pending;
    void Init(const std::string&) override {}
    void load(Answer cb) override {
        ++loads;
        // Never answered from here: the native test calls pending itself to finish the load.
        pending = cb;
    }
    void click() override {}
    void show() override {}
};
}  // namespace

class BannerNativeTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        FakeBanner::loads = FakeBanner::closes = 0;
        FakeBanner::holdLoad = FakeBanner::holdShow = false;
        FakeNative::loads = 0;
        config = offlineConfig();
        config["i_sdk_banner_autoRefresh_mode"] = 1;
        config["i_sdk_native_autoRefresh_mode"] = 1;
        // "*" is the fallback for tags without an entry of their own.
        config["t_sdk_adv_banner_tags_style_setting"] = Json{{"*", {{"y", 0.9}}}, {"home", {{"x", 0.1}}}};
        KVConfig::setLocalJsonData(config);
    }
};

TEST_F(BannerNativeTest, ShownBannerReloadsEveryThirtySecondsAndAtTheTickAfterAClick) {
    auto ad = KVAdvBannerManager::CreateBannerAd<FakeBanner>("b1");
    int shows = 0;
    ad->onShow([&] { ++shows; });
    ad->show(Json{{"advId", "x"}});
    EXPECT_EQ(FakeBanner::loads, 1);
    EXPECT_EQ(shows, 1);
    step(29.0);
    EXPECT_EQ(FakeBanner::loads, 1);
    // 31 s in total, just past the 30 s refresh interval.
    step(2.0);
    EXPECT_EQ(FakeBanner::loads, 2);
    EXPECT_EQ(shows, 1);  // refresh shows do not reach the ad object again
    // A click makes the reload due at once: one second is enough here, instead of another 30.
    FakeBanner::click();
    step(1.0);
    EXPECT_EQ(FakeBanner::loads, 3);
}

TEST_F(BannerNativeTest, StaleTimeoutOfAnEarlierLoadDoesNotFailALaterOne) {
    auto ad = KVAdvBannerManager::CreateBannerAd<FakeBanner>("b1");
    ad->show(Json::object());
    auto item = KVAdvBannerManager::Instance().item("b1");
    FakeBanner::holdLoad = true;
    FakeBanner::click();
    step(15.0);  // reload at the first tick, held by the channel
    ASSERT_EQ(FakeBanner::loads, 2);
    step(10.0);  // past the first load's 20 s
    // At 25 s the first load's 20 s limit has run out. Its timer must not mark the second load,
    // still waiting for its answer, as failed.
    EXPECT_TRUE(item->isLoading);
    FakeBanner::pendingLoad(std::nullopt);
    EXPECT_TRUE(item->loadSuccess);
    EXPECT_FALSE(item->err);
}

TEST_F(BannerNativeTest, LateShowAnswerAfterCloseClosesTheBannerWithoutCallbacks) {
    FakeBanner::holdShow = true;
    auto ad = KVAdvBannerManager::CreateBannerAd<FakeBanner>("b1");
    int calls = 0;
    ad->onShow([&] { ++calls; });
    ad->onError([&](const KVError&) { ++calls; });
    ad->show(Json::object());
    ad->close();
    // Taken after close(), so the check below measures just the extra close caused by the late
    // answer. Without that close, a banner that appears late would stay on screen.
    int closesBefore = FakeBanner::closes;
    FakeBanner::pendingShow(std::nullopt);
    EXPECT_EQ(FakeBanner::closes, closesBefore + 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(BannerNativeTest, PlacementComesFromTheLayoutThenTheTagThenTheDefault) {
    // The layout's 0.3 wins over the 0.1 of the tag "home". The last case has no tag entry and
    // gets y from "*".
    EXPECT_DOUBLE_EQ(KVAdvBannerManager::styleFor(Json{{"tag", "home"}, {"layout", {{"x", 0.3}}}}).x, 0.3);
    EXPECT_DOUBLE_EQ(KVAdvBannerManager::styleFor(Json{{"tag", "home"}}).x, 0.1);
    EXPECT_DOUBLE_EQ(KVAdvBannerManager::styleFor(Json{{"advId", "other"}}).y, 0.9);
    EXPECT_EQ(KVBannerItem::requestCD(), 30);
}

TEST_F(BannerNativeTest, NativeObjectsShareOneLoadAndAGameShownContentIsNotReloaded) {
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    auto a = KVAdvNativeManager::CreateNativeAd<FakeNative>("n1", KVAdvEnum::AdvType::inter,
                                                            KVAdvNativeAdShowType::game);
    auto b = KVAdvNativeManager::CreateNativeAd<FakeNative>("n1", KVAdvEnum::AdvType::inter,
                                                            KVAdvNativeAdShowType::game);
    // Both objects use the id n1, so the second show joins the load already under way, and one
    // answer from the channel produces two replies.
    a->show(Json{{"advId", "9"}, {"userData", "u"}});
    b->show(Json{{"advId", "9"}});
    EXPECT_EQ(FakeNative::loads, 1);
    KVAdvNativeData content{"t", "d", "i", "url", "go", "src"};
    FakeNative::pending(content, std::nullopt);
    step(0.2);
    auto r = repliesNamed("/c/openNativeAdvResult");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(
        r[0].dump(),
        R"({"code":1,"msg":"播放成功","userData":"u","advId":"9","tag":"9","nativeType":"inter","nativeData":{"title":"t","desc":"d","icon":"i","url":"url","targetTitle":"go","adSource":"src"}})");
    step(120);
    EXPECT_EQ(FakeNative::loads, 1);  // shown by game-type objects: never reloaded underneath them
    // Once both objects have let go, the content is far older than the refresh interval and
    // reloads within the next 1.5 s.
    a->close();
    b->close();
    step(1.5);
    EXPECT_EQ(FakeNative::loads, 2);
}
