#include <algorithm>
#include <filesystem>

#include "engine/io/DataFolder.h"
#include "engine/net/WebClient.h"
#include "sdk/core/KVSdk.h"
#include "sdk/core/NativeBridge.h"
#include "support/BootFixture.h"

namespace {

// The game's own start-up on the in-process SDK with the shipped package configuration, offline.
struct StartupWithSdkTest : BootFixture {
    void SetUp() override {
        BootFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("kvsdk_startup_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::DataFolder::setRoot(dir.string());
        engine::WebClient::instance().reset();
        KVSDK::KVSdk::shutdown();
        KVSDK::KVSdk::registerModules();
        KVSdkMiddleware::setBridge(std::make_unique<KVSDK::NativeBridge>());
    }
    void TearDown() override {
        resetGame();
        KVSDK::KVSdk::shutdown();
        engine::DataFolder::setRoot("");
        std::filesystem::remove_all(dir);
        PanelFixture::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(StartupWithSdkTest, GameReachesTheEndOfItsStartUpOfflineAtOnce) {
    Main::createEntry();
    size_t maxInFlight = 0;
    for (int i = 0; i < 300 && !closed; ++i) {
        frames(1);
        maxInFlight = std::max(maxInFlight, engine::WebClient::instance().inFlight());
    }
    EXPECT_TRUE(KVSdkMiddleware::isAllowStartGame);
    EXPECT_TRUE(closed);
    EXPECT_EQ(maxInFlight, 0u);  // no request leaves the machine
    for (auto& l : lines) EXPECT_EQ(l.find("permission to start"), std::string::npos) << l;

    // The channel information answers the game's version, carrying the shipped remote values that
    // let the rewarded videos through the game's gating.
    SdkBridge::init();  // the game's reply reader; a second start of the SDK only rewires replies
    engine::Scene::instance().createObject("sdk")->addComponent<mgrSdk>();
    mgrSdk::setVersion();
    frames(30);
    ASSERT_TRUE(mgrSdk::uuid.has_value());
    EXPECT_NE(mgrSdk::uuid->find("_desktop"), std::string::npos);
    const auto* rates = db::rixa_db::getIntList("ad_video_ratios");
    ASSERT_NE(rates, nullptr);
    ASSERT_EQ(rates->size(), 21u);
    EXPECT_EQ((*rates)[20], 100);

    // A rewarded video passes the game's gating and succeeds through the channel simulator.
    engine::Scene::instance().createObject("adv")->addComponent<mgrAdv>();
    mgrAdv::hotfixRixa();
    std::string rewarded;
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::ADV_SHOW_SUC, [&](const std::any& d) {
        if (auto* u = std::any_cast<AdvUserData>(&d)) rewarded = u->advName;
        if (auto* u = std::any_cast<AdvUserData*>(&d)) rewarded = (*u)->advName;
    });
    ASSERT_TRUE(mgrAdv::checkActive("free_energy"));
    ASSERT_TRUE(mgrAdv::dispatchAdv("free_energy", "", false, false));
    frames(30);
    EXPECT_EQ(rewarded, "free_energy");

    // Closing answers reach their handlers; no handler was registered twice on the way.
    mgrAdv::closeAdv("free_energy");
    mgrAdv::closeNativeAdv("free_energy", true);
    frames(30);
    auto has = [&](const std::string& s) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](auto& l) { return l.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("mgrAdv:closeAdvResult code:1"));
    EXPECT_TRUE(has("mgrAdv:closeNativeAdvResult code:1"));
    for (auto& l : lines) {
        EXPECT_EQ(l.find("the cmd has registed:"), std::string::npos) << l;
        EXPECT_EQ(l.find("can't find callback"), std::string::npos) << l;
    }
}

}  // namespace
