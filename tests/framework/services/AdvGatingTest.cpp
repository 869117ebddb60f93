/*
 * Exercises the ad manager mgrAdv against a fake SDK backend. A test adds ad-point rows, calls
 * start(), pushes a remote config and dispatches an ad; it then plays the SDK's part by replying
 * on the result channels. The outcome is read from the messages sent, the events recorded and the
 * fixture's counters and toasts. The order matters: a point is not active until a first config has
 * arrived. Cool-downs run on stepped engine time, so no test sleeps.
 */
#include "framework/services/ServiceFixture.h"

using Json = nlohmann::ordered_json;

namespace {
struct AdvGatingTest : ServiceFixture {
    bool musicOn = true;
    int pauses = 0, resumes = 0;
    std::vector<std::string> toasts;

    // Returns the row as stored in the table, not the local copy, so a test can go on setting
    // fields such as rixaKey or pauseSound. The const_cast is needed because get() gives only
    // const access.
    db::adv_db& addPoint(const std::string& name, const std::string& type, int defaultRate = 100) {
        db::adv_db row;
        row.advName = name;
        row.advId = "id_" + name;
        row.advType = type;
        row.defaultRate = defaultRate;
        row.tag = "t_" + name;
        db::_allDbs->adv_db.add(name, row);
        return const_cast<db::adv_db&>(*db::_allDbs->adv_db.get(name));
    }
    void SetUp() override {
        ServiceFixture::SetUp();
        // Item 40 is what a successful free_energy video grants; its amount is checked in the
        // video success test.
        addItemRow("40", 0);
        ServiceHooks::isMusicOn = [this] { return musicOn; };
        ServiceHooks::pauseMusic = [this] { ++pauses; };
        ServiceHooks::resumeMusic = [this] { ++resumes; };
        ServiceHooks::alertText = [this](const std::string& t) { toasts.push_back(t); };
    }
    // Kept out of SetUp so that each test can fill in its ad points before the manager exists.
    void start() {
        startItems();
        adv = std::make_unique<mgrAdv>();
    }
    void remoteConfig(const std::string& rixa) { db::rixa_db::hotfix(rixa); }
    // Answers the last "/c/openAdv" with a result of this code.
    void answerLast(int code, const std::string& msg = "") {
        // The userData of the newest request is echoed back, which is how a result is matched to
        // its request. Calling this twice without a new dispatch therefore delivers a duplicate
        // result. A failed ASSERT here leaves only this helper, not the calling test.
        auto sent = fake->sentNamed("/c/openAdv");
        ASSERT_FALSE(sent.empty());
        fake->reply("/c/openAdvResult",
                    {{"code", code}, {"userData", sent.back()["data"]["userData"]}, {"msg", msg}});
    }
    void advanceGameTime(double seconds) {
        // Quarter-second steps, with the 0.5 rounding to the nearest step: 10.5 seconds gives 42
        // steps.
        for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) engine::Engine::instance().step(0.25);
    }
};
}  // namespace

TEST_F(AdvGatingTest, BannerRateComesFromThePositionOfItsSwitchNumber) {
    // The default rate is 0, so an active banner can only get its rate from the config.
    auto& row = addPoint("banner_main", "banner", 0);
    row.rixaKey = "ad_banner_ratios";
    // The switch number is the index plus one: 4 is looked up as 5 in ad_banner_switchs.
    row.rixaIndex = 4;
    start();
    // The ratio at position 4 is 0, so using rixaIndex directly as the position would make the
    // check below fail.
    remoteConfig(R"({"ad_banner_switchs":"2;5","ad_banner_ratios":"0;100;0;0;0"})");
    EXPECT_TRUE(mgrAdv::checkActive("banner_main"));  // 5 sits at position 1: rate 100
    // Every ratio is 100 here, which leaves the missing switch as the only reason to be inactive.
    remoteConfig(R"({"ad_banner_switchs":"4","ad_banner_ratios":"100;100;100;100;100"})");
    EXPECT_FALSE(mgrAdv::checkActive("banner_main"));  // 5 not switched on
    remoteConfig(R"({"ad_banner_switchs":"5;2","ad_banner_ratios":"0;100"})");
    EXPECT_FALSE(mgrAdv::checkActive("banner_main"));  // rate 0 at position 0
}

TEST_F(AdvGatingTest, CapsCountOnlySuccessesAndPersist) {
    auto& capped = addPoint("free_energy", "video");
    capped.rixaCountKey = "ad_video_counts";
    // Zero-based position in the list: "0;0;2" gives this point a cap of 2.
    capped.rixaCountIndex = 2;
    addPoint("uncounted", "video");
    start();
    EXPECT_FALSE(mgrAdv::checkActive("free_energy"));  // no point settings before the first config
    // A point without a count key reports 10000 as its maximum.
    EXPECT_EQ(mgrAdv::getMaxCount("uncounted"), 10000);
    remoteConfig(R"({"ad_video_counts":"0;0;2"})");
    EXPECT_EQ(mgrAdv::getMaxCount("free_energy"), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(mgrAdv::dispatchAdv("free_energy", "p"));
        answerLast(1);
    }
    EXPECT_FALSE(mgrAdv::checkActive("free_energy"));
    ASSERT_TRUE(mgrAdv::dispatchAdv("uncounted"));
    answerLast(1);
    // Successes of a point without a cap leave no entry in advData.
    EXPECT_EQ(mgrAdv::advData.count("uncounted"), 0u);
    // next run
    restartRecord();
    // Clears the static state, so the two successes that still block the point must come from the
    // saved record.
    mgrAdv::reset();
    adv = std::make_unique<mgrAdv>();
    remoteConfig(R"({"ad_video_counts":"0;0;2"})");
    EXPECT_FALSE(mgrAdv::checkActive("free_energy"));
    // The two saved successes still stand; only the cap has changed.
    remoteConfig(R"({"ad_video_counts":"0;0;0"})");  // 0: no cap
    EXPECT_TRUE(mgrAdv::checkActive("free_energy"));
}

TEST_F(AdvGatingTest, RatesAndUnknownPoints) {
    addPoint("never", "video", 0);
    addPoint("always", "video", 100);
    start();
    remoteConfig("");
    // Repeated so that a random draw straying from a rate of 0 or 100 would show up.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(mgrAdv::checkActive("never"));
        EXPECT_TRUE(mgrAdv::checkActive("always"));
    }
    EXPECT_FALSE(mgrAdv::checkActive("missing"));
    EXPECT_FALSE(mgrAdv::dispatchAdv("missing"));
    EXPECT_FALSE(mgrAdv::dispatchAdv(""));
}

TEST_F(AdvGatingTest, InterstitialAndPointCoolDownsFollowGameTime) {
    auto& inter = addPoint("inter_main", "interstitial");
    inter.rixaIndex = 0;
    auto& vid = addPoint("free_coin", "video");
    vid.rixaCdKey = "ad_video_cds";
    vid.rixaCdIndex = 1;
    start();
    remoteConfig(R"({"ad_interstitial_switchs":"1","ad_inst_cd":"10","ad_video_cds":"0;30"})");
    // The cool-down starts with the dispatch itself: no result is delivered, yet the next request
    // is refused.
    ASSERT_TRUE(mgrAdv::dispatchAdv("inter_main"));
    EXPECT_FALSE(mgrAdv::dispatchAdv("inter_main"));
    EXPECT_TRUE(mgrAdv::dispatchAdv("inter_main", "", true));  // ignoreCheck
    advanceGameTime(10.5);
    EXPECT_TRUE(mgrAdv::checkActive("inter_main"));
    ASSERT_TRUE(mgrAdv::dispatchAdv("free_coin"));
    advanceGameTime(20);
    EXPECT_FALSE(mgrAdv::checkActive("free_coin"));
    // Pushing the same config again must neither clear the running cool-down nor restart it. The
    // total is 20 + 10.5 = 30.5 seconds since the dispatch, just past the 30 at position 1; a
    // restart would have counted only 10.5.
    remoteConfig(R"({"ad_interstitial_switchs":"1","ad_inst_cd":"10","ad_video_cds":"0;30"})");  // re-pushed
    EXPECT_FALSE(mgrAdv::checkActive("free_coin"));
    advanceGameTime(10.5);
    EXPECT_TRUE(mgrAdv::checkActive("free_coin"));
    // scaled game time: a paused game does not run the cool-down down
    ASSERT_TRUE(mgrAdv::dispatchAdv("free_coin"));
    // With a scale of 0 the 60 seconds of steps add no game time, so the 30 second cool-down stays
    // whole.
    engine::Engine::instance().clock().setTimeScale(0);
    advanceGameTime(60);
    EXPECT_FALSE(mgrAdv::checkActive("free_coin"));
}

TEST_F(AdvGatingTest, VideoSuccessOrderAndOneGrantPerRequest) {
    auto& row = addPoint("free_energy", "video");
    row.pauseSound = true;
    start();
    remoteConfig("");
    listen({"SDK_VIDEO_VISIBLE", "ADV_SHOW_SUC", "ITEM_CHANGE"});
    ASSERT_TRUE(mgrAdv::dispatchAdv("free_energy", "2"));
    EXPECT_EQ(pauses, 1);
    auto sent = fake->sentNamed("/c/openAdv").back()["data"];
    EXPECT_EQ(sent["advId"], "id_free_energy");
    EXPECT_EQ(sent["tag"], "t_free_energy");
    EXPECT_EQ(Json::parse(sent["userData"].get<std::string>()),
              Json({{"advName", "free_energy"}, {"param", "2"}, {"bClick", false}}));
    // Only this first result may grant. It uses up the request, so the duplicate and the
    // unsolicited reply after it find nothing to answer.
    answerLast(1);
    answerLast(1);  // duplicated
    fake->reply("/c/openAdvResult",
                {{"code", 1}, {"userData", R"({"advName":"free_energy"})"}});  // unsolicited
    // The first event comes with the dispatch (true), the rest with the result (false, then the
    // grant). ITEM_CHANGE precedes ADV_SHOW_SUC, so a listener to the success already sees the new
    // item amount.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"SDK_VIDEO_VISIBLE", "SDK_VIDEO_VISIBLE", "ITEM_CHANGE",
                                                      "ADV_SHOW_SUC"}));
    EXPECT_TRUE(std::any_cast<bool>(events[0].second));
    EXPECT_FALSE(std::any_cast<bool>(events[1].second));
    auto user = std::any_cast<AdvUserData>(events[3].second);
    EXPECT_EQ(user.advName, "free_energy");
    EXPECT_EQ(user.param, "2");
    EXPECT_EQ(items->getItemAmount("40"), 1);
    EXPECT_EQ(resumes, 1);
    // the statistics saw the request once: videoPointEvent state "2"
    auto t = tallies();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], Json({"videoPointEvent", "t_free_energy", "2", "0"}));
}

TEST_F(AdvGatingTest, FailuresToastOnlyForVideo) {
    addPoint("vid", "video");
    addPoint("inter", "interstitial");
    start();
    remoteConfig(R"({"ad_interstitial_switchs":"1"})");
    listen({"ADV_SHOW_FAIL"});
    ASSERT_TRUE(mgrAdv::dispatchAdv("inter"));
    answerLast(0);
    EXPECT_TRUE(toasts.empty());
    ASSERT_TRUE(mgrAdv::dispatchAdv("vid"));
    answerLast(0);
    ASSERT_TRUE(mgrAdv::dispatchAdv("vid"));
    // A message in the result is shown in place of the default text.
    answerLast(0, "no fill");
    EXPECT_EQ(toasts, (std::vector<std::string>{"广告播放失败.", "no fill"}));
    // The interstitial's failure sends the event too; it only lacks the toast.
    EXPECT_EQ(events.size(), 3u);
    ASSERT_TRUE(mgrAdv::dispatchAdv("vid"));
    answerLast(5);  // unknown code: nothing
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(AdvGatingTest, PausedMusicResumesWhenTheResultNeverComesOrIsUnreadable) {
    auto& row = addPoint("vid", "video");
    row.pauseSound = true;
    start();
    remoteConfig("");
    ASSERT_TRUE(mgrAdv::dispatchAdv("vid"));
    EXPECT_TRUE(mgrAdv::bSoundPaused);
    // With no result, the music must still be paused after 80 seconds and be back by 92; the exact
    // limit in between is not pinned down.
    advanceGameTime(80);
    EXPECT_EQ(resumes, 0);
    advanceGameTime(12);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(mgrAdv::bSoundPaused);
    ASSERT_TRUE(mgrAdv::dispatchAdv("vid", "", true));
    // Music has to come back even when userData cannot be parsed and the result cannot be matched
    // to a point.
    fake->reply("/c/openAdvResult", {{"code", 1}, {"userData", "not json"}});
    EXPECT_EQ(resumes, 2);
    musicOn = false;  // music off: nothing paused, nothing resumed
    ASSERT_TRUE(mgrAdv::dispatchAdv("vid", "", true));
    answerLast(1);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(resumes, 2);
}

TEST_F(AdvGatingTest, ClosingAndNativeResults) {
    addPoint("banner_a", "banner");
    addPoint("inter_n", "interstitial");
    start();
    bool bannerOpen = true;
    int hidden = 0;
    std::vector<std::string> opened;
    ServiceHooks::hasBanner = [&] { return bannerOpen; };
    ServiceHooks::hideBanner = [&] { ++hidden; };
    // Runs the callback at once, so the banner's native result is handled within the reply.
    ServiceHooks::whenBannerLoaded = [](std::function<void()> f) { f(); };
    ServiceHooks::openInterstitial = [&](const NativeAdvLoadedData& d) {
        opened.push_back(d.nativeData.title);
    };
    listen({"NATIVE_ADV_LOADED", "ADV_CLICK_SUC"});
    // Closing a banner hides the native one and sends both close messages; an unknown name, tried
    // further down, sends neither.
    mgrAdv::closeAdv("banner_a");
    EXPECT_EQ(hidden, 1);
    auto closeNative = fake->sentNamed("/c/closeNativeAdv");
    ASSERT_EQ(closeNative.size(), 1u);
    EXPECT_EQ(closeNative[0]["data"],
              Json({{"advId", "id_banner_a"},
                    {"closeType", 0},
                    {"userData", R"({"advName":"banner_a","param":"","bClick":false})"}}));
    EXPECT_EQ(fake->sentNamed("/c/closeAdv").size(), 1u);
    mgrAdv::closeAdv("missing");
    EXPECT_EQ(fake->sentNamed("/c/closeAdv").size(), 1u);
    const std::string user = R"({"advName":"inter_n","param":""})";
    // A native interstitial goes to the openInterstitial hook and raises no NATIVE_ADV_LOADED;
    // that event is for the banner.
    fake->reply("/c/openNativeAdvResult",
                {{"code", 1}, {"userData", user}, {"nativeData", {{"title", "T"}}}});
    EXPECT_EQ(opened, (std::vector<std::string>{"T"}));
    fake->reply("/c/openNativeAdvResult",
                {{"code", 1}, {"userData", R"({"advName":"banner_a"})"}, {"nativeData", {{"title", "B"}}}});
    bannerOpen = false;
    // With the banner closed, a loaded result raises no event, and neither does the failed one
    // that follows.
    fake->reply("/c/openNativeAdvResult", {{"code", 1}, {"userData", R"({"advName":"banner_a"})"}});
    fake->reply("/c/openNativeAdvResult", {{"code", 0}, {"userData", user}});
    fake->reply("/c/clickAdvResult", {{"code", 1}, {"userData", user}});
    // An unreadable userData still raises the click event, but with an empty value, so listeners
    // must check before casting.
    fake->reply("/c/clickAdvResult", {{"code", 1}, {"userData", "??"}});
    ASSERT_EQ(eventNames(),
              (std::vector<std::string>{"NATIVE_ADV_LOADED", "ADV_CLICK_SUC", "ADV_CLICK_SUC"}));
    EXPECT_EQ(std::any_cast<NativeAdvLoadedData>(events[0].second).nativeData.title, "B");
    EXPECT_EQ(std::any_cast<AdvUserData>(events[1].second).advName, "inter_n");
    EXPECT_FALSE(events[2].second.has_value());
    AdvUserData click;
    click.advName = "banner_a";
    // Marks the caller's own object as clicked before sending, so the message carries bClick as
    // true.
    mgrAdv::onNativeAdvClick("banner_a", &click);
    EXPECT_TRUE(click.bClick);
    auto clicks = fake->sentNamed("/c/clickNativeAdv");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(Json::parse(clicks[0]["data"]["userData"].get<std::string>())["bClick"], true);
}
