/*
 * Tests the resource loader from key to callback: how names are derived, how waiters share a load,
 * what is cached, and how UI packages and scenes are brought in. A first request is answered
 * during later frames, a cached one inside the call, and a failure as null in the same callback.
 * Most tests therefore call initialize(), make their requests, step some frames and count the
 * answers. Counting matters as much as the value, since a callback must run once and not again.
 */
#include <stdexcept>

#include "AssetsFixture.h"
#include "engine/res/ImageFixture.h"
#include "engine/res/TemplateAsset.h"
#include "engine/res/TextAsset.h"
#include "engine/res/Texture.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/Package.h"
#include "framework/services/LogCapture.h"

using engine::TemplateAsset;
using engine::TextAsset;

namespace {
// Depends on a material, so loading it reads two bundles; the configuration file below depends on
// nothing.
const std::string kRoad = "Assets/Game/res/prefab/map/road.prefab";
const std::string kCfg = "Assets/Game/cfg/allCfgDb.json";
}  // namespace

struct ResLoaderTest : AssetsFixture {};

TEST_F(ResLoaderTest, NameRules) {
    struct Case {
        std::string key, asset, name, cacheKey, base;
    };
    // An empty asset name means it is taken from the key: the file name without its extension. The
    // cache key joins key and asset name with a bar. The bundle's base name keeps its case and
    // turns slashes, dots and spaces into underscores, so "fx 1/a.b.prefab" becomes
    // "fx_1_a_b_prefab".
    for (const Case& c : std::vector<Case>{
             {"Assets/Game/fgui/base/base_fui.bytes", "", "base_fui",
              "Assets/Game/fgui/base/base_fui.bytes|base_fui", "Assets_Game_fgui_base_base_fui_bytes"},
             {kCfg, "", "allCfgDb", kCfg + "|allCfgDb", "Assets_Game_cfg_allCfgDb_json"},
             {"Assets/Artist/fx 1/a.b.prefab", "Other", "Other", "Assets/Artist/fx 1/a.b.prefab|Other",
              "Assets_Artist_fx_1_a_b_prefab"}}) {
        if (c.asset.empty()) {
            EXPECT_EQ(ResLoader::getAssetNameByKey(c.key), c.name);
        }
        EXPECT_EQ(ResLoader::getObjectCacheKey(c.key, c.asset), c.cacheKey);
        EXPECT_EQ(ResLoader::getAssetBundleNameByKey(c.key), c.base);
    }
    EXPECT_EQ(ResLoader::fuiPackagePath("main", "main"), "Assets/Game/fgui/main/main");
    EXPECT_EQ(ResLoader::spriteAtlasKey("icons"), "Assets/Game/res/spriteatlas/icons.spriteatlas");
}

TEST_F(ResLoaderTest, ThreeWaitersShareOneReadAndCachedAnswersComeInsideTheCall) {
    initialize();
    std::vector<std::pair<int, std::shared_ptr<TemplateAsset>>> got;
    for (int i = 0; i < 3; ++i)
        ResLoader::loadRes<TemplateAsset>(
            kRoad, [&, i](std::shared_ptr<TemplateAsset> t) { got.emplace_back(i, t); });
    // Nothing is answered inside the call the first time, not even after three requests for the
    // same key.
    EXPECT_TRUE(got.empty());
    frames(5);
    ASSERT_EQ(got.size(), 3u);
    // Waiters are answered in the order they asked.
    EXPECT_EQ(got[0].first, 0);
    EXPECT_EQ(got[2].first, 2);
    ASSERT_TRUE(got[0].second);
    EXPECT_EQ(got[0].second->json()["name"], "road");
    // The waiters receive the same object, not copies of it.
    EXPECT_EQ(got[1].second, got[0].second);
    // One read each: the manifest, the road bundle and its material dependency.
    EXPECT_EQ(AssetBundleManager::m_BundleReadCount, 1 + 2);
    // An entry left here would make later requests join a load that has already finished.
    EXPECT_TRUE(ResLoader::loadingRequestCallbackList.empty());

    bool inside = false;
    ResLoader::loadRes<TemplateAsset>(kRoad,
                                      [&](std::shared_ptr<TemplateAsset> t) { inside = t == got[0].second; });
    // No frame has run since the request, so the answer came from the cache inside the call.
    EXPECT_TRUE(inside);
    // Same key, wrong type: null, still inside the call.
    bool nullInside = false;
    ResLoader::loadRes<TextAsset>(kRoad, [&](std::shared_ptr<TextAsset> t) { nullInside = !t; });
    EXPECT_TRUE(nullInside);
    // A second asset name of the same key is a second request but no second read.
    int before = AssetBundleManager::m_BundleReadCount;
    bool answered = false;
    ResLoader::loadRes<TemplateAsset>(kRoad, "nothere", [&](std::shared_ptr<TemplateAsset> t) {
        answered = true;
        EXPECT_FALSE(t);
    });
    frames(5);
    EXPECT_TRUE(answered);
    EXPECT_EQ(AssetBundleManager::m_BundleReadCount, before);
}

TEST_F(ResLoaderTest, FailuresAnswerNullOnceAndStayCached) {
    initialize();
    LogCapture log;
    struct Case {
        std::string key;
        std::string logged;
    };
    // The first key has no bundle at all. The second has one, but its material's bundle was
    // deleted by the fixture, and a lost dependency fails the whole load.
    for (const Case& c :
         std::vector<Case>{{"Assets/Game/res/none.prefab", "Failed downloading bundle"},
                           {"Assets/Game/res/prefab/hero.prefab", "Failed downloading bundle"}}) {
        SCOPED_TRACE(c.key);
        int calls = 0;
        ResLoader::loadRes<TemplateAsset>(c.key, [&](std::shared_ptr<TemplateAsset> t) {
            ++calls;
            EXPECT_FALSE(t);
        });
        frames(8);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(log.has(c.logged));
        int reads = AssetBundleManager::m_BundleReadCount;
        bool inside = false;
        ResLoader::loadRes<TemplateAsset>(c.key, [&](std::shared_ptr<TemplateAsset> t) { inside = !t; });
        // The failure itself is cached: the repeat gets null inside the call and causes no new
        // read.
        EXPECT_TRUE(inside);
        EXPECT_EQ(AssetBundleManager::m_BundleReadCount, reads);
    }
}

TEST_F(ResLoaderTest, AThrowingWaiterOrADeadOwnerDoesNotStopTheOthers) {
    initialize();
    auto* owner = engine::Scene::instance().createObject("panel");
    std::vector<std::string> calls;
    // Placed first on purpose, so an exception that escaped would cut off the waiters behind it.
    ResLoader::loadRes<TextAsset>(kCfg, [&](std::shared_ptr<TextAsset>) {
        calls.push_back("throws");
        throw std::runtime_error("boom");
    });
    ResLoader::loadRes<TextAsset>(
        kCfg, [&](std::shared_ptr<TextAsset>) { calls.push_back("dead owner"); }, owner);
    ResLoader::loadRes<TextAsset>(kCfg,
                                  [&](std::shared_ptr<TextAsset> t) { calls.push_back(t ? "got" : "null"); });
    // Destroyed after the request and before any frame, so the answer finds its owner gone and the
    // callback is skipped.
    owner->destroy();
    frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"throws", "got"}));
    // The skipped and the throwing waiter are removed from the list like the others.
    EXPECT_TRUE(ResLoader::loadingRequestCallbackList.empty());
}

TEST_F(ResLoaderTest, ARequestBeforeTheManifestWaitsForIt) {
    std::shared_ptr<TextAsset> got;
    int calls = 0;
    ResLoader::loadRes<TextAsset>(kCfg, [&](std::shared_ptr<TextAsset> t) { ++calls, got = t; });
    frames(3);
    // Without a manifest the bundle's full name is unknown, so the request is held and not
    // answered with null.
    EXPECT_EQ(calls, 0);
    initialize();
    frames(5);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text(), assets[kCfg]);
}

TEST_F(ResLoaderTest, ALoadThatNeverCompletesAnswersNullAfterItsTimeOut) {
    initialize();
    // With the loader paused the read stays open, which leaves the time-out as the only way to an
    // answer.
    engine::BundleLoader::setPaused(true);
    int calls = 0;
    ResLoader::loadRes<TextAsset>(kCfg, [&](std::shared_ptr<TextAsset> t) {
        ++calls;
        EXPECT_FALSE(t);
    });
    // Frames of a quarter second: the time-out is in real time.
    for (int i = 0; i < 4 * (AssetBundleManager::LOAD_TIMEOUT + 5) && calls == 0; ++i) frame(0.25);
    EXPECT_EQ(calls, 1);
    engine::BundleLoader::setPaused(false);
    frames(3);
    // The read may finish after unpausing, but the waiter was already answered and must not be
    // called again.
    EXPECT_EQ(calls, 1);
}

TEST_F(ResLoaderTest, UiPackages) {
    initialize();
    // Optionals keep "answered false" apart from "not answered yet", which a plain bool starting
    // at false would hide.
    std::optional<bool> missing, added;
    std::string installed;
    ResLoader::loadFuiPackageAsync("Assets/Game/fgui/none/none", [&](bool ok) { missing = ok; });
    // Replaces the step that hands a package to the UI toolkit. It gets the path without the
    // "_fui.bytes" ending, the file's content and a callback whose value becomes the answer to the
    // caller.
    ResLoader::setPackageInstaller([&](const std::string& path, const std::string& bytes, auto, auto done) {
        installed = path + "=" + bytes;
        done(true);
    });
    ResLoader::loadFuiPackageAsync("Assets/Game/fgui/base/base", [&](bool ok) { added = ok; });
    frames(8);
    // The installer refers to a local string of this test, so it is taken out before that string
    // goes away.
    ResLoader::setPackageInstaller(nullptr);
    EXPECT_EQ(missing, false);
    EXPECT_EQ(added, true);
    EXPECT_EQ(installed, "Assets/Game/fgui/base/base=package-bytes");
    // Starts as a real object, so that the null check shows the callback ran and overwrote it.
    engine::AssetPtr res = std::make_shared<TextAsset>();
    ResLoader::loadFguiResTask("Assets/Game/fgui/base/base_atlas0", ".png", engine::AssetType::Audio,
                               [&](engine::AssetPtr a) { res = a; });
    EXPECT_EQ(res, nullptr);
}

TEST_F(ResLoaderTest, UiPackagesGoToTheToolkitWithTheirTextures) {
    auto compiled = engine::ui::LayoutCompiler::compileSource(
        R"({"package":"shop","items":{"icon":{"kind":"image","file":"icon.png","size":[2,1]}}})", "shop.json",
        "shop");
    ASSERT_TRUE(compiled.ok) << (compiled.errors.empty() ? "" : compiled.errors[0]);
    // The package description is stored under the package path plus "_fui.bytes", and its image
    // beside it under the file name given in the layout.
    assets["Assets/Game/fgui/shop/shop_fui.bytes"] =
        std::string(compiled.bytes.begin(), compiled.bytes.end());
    assets["Assets/Game/fgui/shop/icon.png"] = pngFixture();
    // Packed again before initialize(), so the manifest that gets read lists the new bundles too.
    ASSERT_GT(engine::ContentPacker::pack(assets, dir, nullptr), 0);
    initialize();
    std::optional<bool> added, broken;
    ResLoader::loadFuiPackageAsync("Assets/Game/fgui/shop/shop", [&](bool ok) { added = ok; });
    ResLoader::loadFuiPackageAsync("Assets/Game/fgui/base/base", [&](bool ok) { broken = ok; });
    frames(12);
    EXPECT_EQ(added, true);
    EXPECT_EQ(broken, false);  // its bytes are not a package description
    ASSERT_TRUE(engine::ui::Package::getByName("shop"));
    // Adding the package loaded its image through the same loader, so the texture is found in the
    // cache under its full key.
    auto tex = ResLoader::getCache<engine::Texture>("Assets/Game/fgui/shop/icon.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    // Packages are registered globally by name, so this one is taken out again.
    engine::ui::Package::removePackage("shop");
}

TEST_F(ResLoaderTest, SceneLoadsCallBackOnceAlsoWhenTheSceneIsMissing) {
    // The fixture has no scene of its own, so one is added and the content packed again before the
    // manifest is read.
    assets["Assets/Game/Scenes/SceneMain.grscene"] = R"({"objects":[]})";
    ASSERT_GT(engine::ContentPacker::pack(assets, dir, nullptr), 0);
    initialize();
    LogCapture log;
    int present = 0, missing = 0;
    ResLoader::loadSceneAsync("Assets/Game/Scenes/SceneMain.grscene", [&] { ++present; });
    // The scene callback carries no result: it runs for a missing scene as well, and only the log
    // tells the two apart.
    ResLoader::preLoadSceneAsync("Assets/Game/Scenes/None.grscene", [&] { ++missing; });
    frames(10);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(log.has("Failed downloading bundle assets_game_scenes_none_grscene"));
    EXPECT_FALSE(log.has("Failed downloading bundle assets_game_scenes_scenemain_grscene"));
}

TEST_F(ResLoaderTest, WithoutAManagerLoadsAnswerNullButAreNotCached) {
    main->getComponent<AssetBundleManager>()->destroy();
    // Destruction takes effect with the next frame; only then does Inst() return null.
    frames(1);
    ASSERT_FALSE(AssetBundleManager::Inst());
    int nulls = 0;
    ResLoader::loadRes<TextAsset>(kCfg, [&](std::shared_ptr<TextAsset> t) { nulls += !t; });
    // With no manager there is nothing to wait for, so null comes inside the call.
    EXPECT_EQ(nulls, 1);
    // Unlike a failed load, this null is not remembered, so the key can still be loaded once a
    // manager exists.
    EXPECT_FALSE(ResLoader::isCached(kCfg));
    EXPECT_TRUE(ResLoader::loadingRequestCallbackList.empty());
}
