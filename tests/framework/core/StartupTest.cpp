/*
 * Runs the whole start-up, from Main::createEntry to the first screen, against a fake SDK backend.
 * The fixture installs that backend and listens to the log and to the loading events before a test
 * creates Main; the tests then step frames and check what was recorded. They cover step order and
 * progress values, a second Main, a start that is never permitted, the choice of first screen, and
 * the font and sprite atlas set-up. The bridge has to be in place before createEntry, because the
 * start-up talks to it.
 */
#include <map>
#include <string>
#include <vector>

#include "engine/res/BuiltinResources.h"
#include "engine/res/SpriteAtlasRequests.h"
#include "engine/res/TemplateAsset.h"
#include "engine/ui/Package.h"
#include "engine/ui/TextMeasure.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/SceneSplash.h"
#include "support/BootFixture.h"

namespace {

// A backend that answers the start-up at once and keeps files in memory.
struct FakeBridge : KVSDKBridge {
    // When false, onStart is not called at all, so the start-up sees silence and not a refusal.
    bool allow = true;
    std::map<std::string, std::string> files;
    TextCallback reply;
    void initSDK(StartCallback onStart, TextCallback onReply) override {
        // Kept because later answers travel through this callback, not through the one passed to
        // request.
        reply = std::move(onReply);
        if (allow) onStart(true);
    }
    void request(const std::string& command, TextCallback) override {
        // Only the version command gets an answer; other commands are swallowed without one.
        if (command.find("/c/setVersion") != std::string::npos && reply) {
            reply(R"({"cmd":"/c/channelInfoResult","data":{}})");
        }
    }
    void readFile(const std::string& name, TextCallback cb) override {
        // A file that was never written reads as empty text.
        cb(files.count(name) ? files[name] : "");
    }
    bool writeFile(const std::string& name, const std::string& text) override {
        files[name] = text;
        return true;
    }
    void deleteFile(const std::string& name) override { files.erase(name); }
};

struct StartupTest : BootFixture {
    void SetUp() override {
        BootFixture::SetUp();
        auto b = std::make_unique<FakeBridge>();
        // Ownership moves to the middleware on the next line; this raw pointer lets a test change
        // the fake afterwards.
        bridge = b.get();
        KVSdkMiddleware::setBridge(std::move(b));
        engine::Log::setSink([this](engine::LogLevel, const std::string& m) {
            auto frame = engine::Engine::instance().clock().frameCount();
            // Must match the logged prefix exactly, because the step index is parsed from the text
            // right after it.
            const std::string tag = "TaskManager执行索引：";
            // Only the splash job's own steps: child jobs log the same line.
            if (m.rfind(tag, 0) == 0) stepLog.push_back({frame, std::stoi(m.substr(tag.size()))});
            lines.push_back(m);
        });
        // Registered as a common handler, so it needs no listener object to stay valid.
        KVEventDispatcher::RegisterCommonEvent(BASE_MSG::RES_LOAD_PROGRESS, [this](const std::any& d) {
            progress.push_back(eventValue<float>(d));
        });
        KVEventDispatcher::RegisterCommonEvent(BASE_MSG::RES_LOAD_END,
                                               [this](const std::any& d) { endId = eventValue<int>(d); });
    }
    struct Step {
        uint64_t frame;
        int index;
    };
    FakeBridge* bridge = nullptr;
    std::vector<Step> stepLog;
    std::vector<float> progress;
    // Stays 0 until RES_LOAD_END arrives, so a value of 1 also proves that the event fired.
    int endId = 0;
};

TEST_F(StartupTest, SplashJobRunsItsStepsInOrderOnePerFrameToTheFirstScreen) {
    Main* main = Main::createEntry();
    ASSERT_NE(main, nullptr);
    frames(200);
    EXPECT_TRUE(Main::isInited);
    EXPECT_EQ(Main::Inst, main);
    EXPECT_EQ(endId, 1);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(CfgLoader::loaded);
    EXPECT_FALSE(Director::isSceneOpening());
    // Its UI packages, from the packed content: the fixture loads none.
    for (const char* pkg : {"base", "channel", "main"})
        EXPECT_NE(engine::ui::Package::getByName(pkg), nullptr) << pkg;

    // The splash job's 14 calls: indexes 0..13, each on a later frame than the one before. Child jobs
    // log index 0 too; keep the first occurrence of each expected index in order.
    std::vector<Step> steps;
    for (const Step& s : stepLog) {
        // Accepts an entry only when its index equals the number kept so far. A log of 0, 0, 1
        // keeps the first 0 and the 1, so the repeated 0 of a child job falls out.
        if (static_cast<int>(steps.size()) == s.index) steps.push_back(s);
    }
    ASSERT_EQ(steps.size(), 14u);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i - 1].frame, steps[i].frame) << i;

    // Progress at each step start is the weight before it over 18; then 1.
    std::vector<float> starts;
    // The jump from 12 to 17 means that the step with index 12 weighs 5 while the others weigh 1:
    // 12 + 5 + 1 = 18.
    for (float k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18}) starts.push_back(k / 18);
    size_t at = 0;
    for (float p : progress) {
        // Advances only on the next expected value, so extra reports between two step starts are
        // allowed but a missing or misplaced start is not.
        if (at < starts.size() && std::abs(p - starts[at]) < 1e-5) ++at;
    }
    EXPECT_EQ(at, starts.size());
    // Progress must not run backwards; the small margin absorbs float rounding.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i] + 1e-6, progress[i - 1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(StartupTest, SecondMainIsInertAndMissingPermissionDoesNotHangTheStart) {
    bridge->allow = false;  // the backend never allows the start: the wait gives up
    Main* first = Main::createEntry();
    auto* other = engine::Scene::instance().createObject("Other");
    other->addComponent<Main>();
    frames(60 * 12);  // past the 10 s bound
    EXPECT_EQ(Main::Inst, first);
    // The loading still ends normally, although permission never came.
    EXPECT_EQ(endId, 1);
    bool gaveUp = false;
    for (auto& l : lines) gaveUp |= l.find("permission to start") != std::string::npos;
    EXPECT_TRUE(gaveUp);
}

TEST_F(StartupTest, FirstScreenRuleReadsTheRemoteSwitchWhenTheLoadingPanelCloses) {
    Main::createEntry();
    frames(20);
    // Set after 20 frames, not before createEntry, so a rule that read the switch at creation
    // would miss it.
    db::rixa_db::b_enter_challenge = 1;  // delivered during the job
    frames(200);
    bool challenge = false;
    for (auto& l : lines) challenge |= l.find("first screen PanelChallengeMain") != std::string::npos;
    EXPECT_TRUE(challenge);
    // The switch is static and would otherwise leak into later tests. The check above is an
    // EXPECT, so this line runs even when it fails.
    db::rixa_db::b_enter_challenge = 0;
}

TEST_F(StartupTest, StartMakesSimheiTheDefaultFontAndAnswersSpriteAtlasesByTag) {
    EXPECT_FALSE(engine::SpriteAtlasRequests::hasHandler());
    // Starts out non-null, so that a null answer can be told from no answer at all.
    engine::AssetPtr none = std::make_shared<engine::TemplateAsset>("x", nlohmann::ordered_json::object());
    engine::SpriteAtlasRequests::request("icons", [&](engine::AssetPtr a) { none = a; });
    EXPECT_EQ(none, nullptr);  // nothing installed yet: answered with null
    Main::createEntry();
    frames(200);
    // The font check applies only where a simhei file can be found on the machine.
    if (std::string font = engine::BuiltinResources::fontPath("Fonts/simhei"); !font.empty()) {
        EXPECT_EQ(engine::ui::TextMeasure::fontFile(), font);
    }
    ASSERT_TRUE(engine::SpriteAtlasRequests::hasHandler());
    std::string key = ResLoader::spriteAtlasKey("icons");
    EXPECT_EQ(key, "Assets/Game/res/spriteatlas/icons.spriteatlas");
    auto atlas = std::make_shared<engine::TemplateAsset>(key, nlohmann::ordered_json::object());
    // Placed straight into the cache under the key the handler looks up, so the request below is
    // answered within the call, with no frame stepped.
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(key, ResLoader::getAssetNameByKey(key))] =
        ResObject{"spriteatlas", atlas, 0};
    engine::AssetPtr got;
    engine::SpriteAtlasRequests::request("icons", [&](engine::AssetPtr a) { got = a; });
    EXPECT_EQ(got, atlas);
}

}  // namespace
