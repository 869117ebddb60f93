/*
 * Checks how the bundle manager turns base names into hashed names, goes on without a manifest,
 * counts references to shared bundles and completes sub-asset operations. Loads finish over engine
 * frames, so a test starts its requests, steps the fixture's frames and then reads the manager's
 * static maps directly. Tests that need real content call initialize() first, because hashed names
 * are known only once the manifest is installed.
 */
#include <filesystem>

#include "AssetsFixture.h"
#include "engine/res/TemplateAsset.h"
#include "engine/res/TextAsset.h"
#include "framework/assets/AssetBundleLoadAssetOperationSubAssetsFull.h"
#include "framework/services/LogCapture.h"

struct AssetBundleManagerTest : AssetsFixture {};

TEST_F(AssetBundleManagerTest, ManifestNamesMapBaseNamesToFullNames) {
    LogCapture log;
    auto m = std::make_shared<engine::BundleManifest>();
    // The base name is what stands before the last underscore: "x_1" gives "x". "_nohash" would
    // leave an empty base and "plain" has no underscore, so neither is mapped. Of the two names
    // sharing a base, the one ending in 0123 is kept and the clash is logged.
    for (std::string name : {"assets_game_a_json_0123", "_nohash", "plain", "assets_game_a_json_9999", "x_1"})
        m->add(name, {});
    AssetBundleManager::installManifest(m);
    EXPECT_EQ(AssetBundleManager::m_AssetBundleHashMap,
              (std::map<std::string, std::string>{{"assets_game_a_json", "assets_game_a_json_0123"},
                                                  {"x", "x_1"}}));
    EXPECT_TRUE(log.has("duplicate bundle base name assets_game_a_json"));
    // Lookup ignores case, and a name that is not in the map comes back in lower case without a
    // hash.
    EXPECT_EQ(AssetBundleManager::appendMd5ToBundle("Assets_Game_a_json"), "assets_game_a_json_0123");
    EXPECT_EQ(AssetBundleManager::appendMd5ToBundle("Unknown_Name"), "unknown_name");
    // Installing again while a manifest is present is reported in the log.
    AssetBundleManager::installManifest(m);
    EXPECT_TRUE(log.has("AssetBundleManifest is Exists."));
}

TEST_F(AssetBundleManagerTest, AnUnreadableManifestStillLetsStartUpGoOnAndLoadsAnswerNull) {
    // This file is the manifest bundle that Initialize() asks for below, so it has to go before
    // that call.
    std::filesystem::remove(dir + "/StreamingAssets");
    LogCapture log;
    int answers = 0;
    // Asked before start-up, so the request has to wait; it is answered with null once the
    // manifest has failed. Only null answers are counted.
    ResLoader::loadRes<engine::TextAsset>("Assets/Game/cfg/allCfgDb.json", [&](auto t) { answers += !t; });
    bool loaded = false;
    AssetBundleManager::Initialize("StreamingAssets", [&] { loaded = true; });
    frames(10);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(AssetBundleManager::manifestInstalled());
    EXPECT_TRUE(log.has("AssetBundleManifest not loaded"));
    EXPECT_EQ(answers, 1);
    // After the failure a new request is answered with null within a few frames and does not wait
    // for a manifest.
    ResLoader::loadRes<engine::TextAsset>("Assets/Game/fgui/base/base_fui.bytes",
                                          [&](auto t) { answers += !t; });
    frames(5);
    EXPECT_EQ(answers, 2);
}

TEST_F(AssetBundleManagerTest, DependenciesAreSharedByReferenceCount) {
    initialize();
    std::string road = AssetBundleManager::appendMd5ToBundle("Assets_Game_res_prefab_map_road_prefab");
    std::string mat = AssetBundleManager::appendMd5ToBundle("Assets_Game_res_mat_road_grmat");
    int got = 0;
    // The road prefab names this material, so loading it brings in the material's bundle as a
    // dependency.
    AssetBundleManager::Inst()->LoadAsyncPrefab<engine::TemplateAsset>(
        "Assets_Game_res_prefab_map_road_prefab", "road", [&](auto t) { got += t != nullptr; });
    AssetBundleManager::Inst()->LoadAsyncPrefab<engine::TemplateAsset>("Assets_Game_res_mat_road_grmat", "road",
                                                                       [&](auto t) { got += t != nullptr; });
    frames(6);
    EXPECT_EQ(got, 2);
    ASSERT_TRUE(AssetBundleManager::IsAssetBundleDownloaded(mat));
    // One reference is held by the road bundle and one by the direct request for the material.
    EXPECT_EQ(AssetBundleManager::m_LoadedAssetBundles[mat]->m_ReferencedCount, 2);
    AssetBundleManager::UnloadAssetBundle(road);
    EXPECT_FALSE(AssetBundleManager::IsAssetBundleDownloaded(road));
    // Unloading the road releases its hold on the material, 2 to 1. The direct request still keeps
    // that bundle loaded.
    EXPECT_EQ(AssetBundleManager::m_LoadedAssetBundles[mat]->m_ReferencedCount, 1);
}

TEST_F(AssetBundleManagerTest, SubAssetOperationDeliversTheListOnceTheBundleIsIn) {
    initialize();
    std::string cfg = AssetBundleManager::appendMd5ToBundle("Assets_Game_cfg_allCfgDb_json");
    AssetBundleManager::LoadAssetBundle(cfg);
    int loaded = 0;
    auto good = std::make_shared<AssetBundleLoadAssetOperationSubAssetsFull>(
        cfg, "allcfgdb", engine::AssetType::Text, [&] { ++loaded; });
    auto missing = std::make_shared<AssetBundleLoadAssetOperationSubAssetsFull>("assets_none_json", "none",
                                                                                engine::AssetType::Text);
    AssetBundleManager::LoadAssetBundle("assets_none_json");
    // The operations are queued by hand; the manager advances this list during frames, which is
    // why the operation is not done before the first one.
    AssetBundleManager::m_InProgressOperations.push_back(good);
    AssetBundleManager::m_InProgressOperations.push_back(missing);
    EXPECT_FALSE(good->IsDone());
    frames(5);
    ASSERT_TRUE(good->IsDone());
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(good->GetAsset().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::TextAsset>(good->GetAsset()[0]));
    // A bundle that cannot be loaded still completes its operation, with an empty list, so a
    // waiter is not left hanging.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->GetAsset().empty());
}
