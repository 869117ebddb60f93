/*
 * Gives each asset test its own content and scene. SetUp packs a small asset map into bundles on
 * disk, points the bundle loader at them and creates the manager, but loads nothing. A test then
 * calls initialize() to bring in the manifest and steps frames, since loads finish over several of
 * them. The map is a member, so a test can add entries and pack again, as long as it does so
 * before initialize().
 */
#pragma once
// Packed fixture content in a temporary folder, a "Main" object with the AssetBundleManager, and
// every loader reset between tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/res/BundleLoader.h"
#include "engine/res/ContentPacker.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/KVWebRequest.h"
#include "framework/assets/ResLoader.h"
#include "framework/assets/mgrDownload.h"
#include "framework/core/TimerList.h"
#include "support/ShippedUi.h"
#include "support/World.h"

struct AssetsFixture : ::testing::Test {
    std::string dir;
    engine::SceneObject* main = nullptr;
    // Maps asset paths to their content. A path named inside the content, such as a prefab's
    // material, makes that asset's bundle a dependency. The road has a complete dependency; the
    // hero's is deleted in SetUp to give a load that must fail.
    std::map<std::string, std::string> assets = {
        {"Assets/Game/cfg/allCfgDb.json", R"({"stage_db":{"1":{"id":"1"}}})"},
        {"Assets/Game/res/prefab/map/road.prefab",
         R"({"name":"road","material":"Assets/Game/res/mat/road.grmat"})"},
        {"Assets/Game/res/mat/road.grmat", R"({"color":"#808080"})"},
        {"Assets/Game/res/prefab/hero.prefab",
         R"({"name":"hero","material":"Assets/Game/res/mat/gone.grmat"})"},
        {"Assets/Game/res/mat/gone.grmat", R"({"color":"#FF9F1C"})"},
        {"Assets/Game/fgui/base/base_fui.bytes", "package-bytes"},
    };

    void SetUp() override {
        resetWorld();
        // mkdtemp writes the unique suffix over the X characters, so this has to be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/gr_assets_XXXXXX";
        dir = mkdtemp(tmpl);
        std::string err;
        // pack() reports failure with a result of zero or less and puts the reason in err.
        ASSERT_GT(engine::ContentPacker::pack(assets, dir, &err), 0) << err;
        // A dependency whose bundle is lost after packing.
        std::filesystem::remove(dir + "/" +
                                engine::ContentPacker::bundleFileName(
                                    "Assets/Game/res/mat/gone.grmat", assets["Assets/Game/res/mat/gone.grmat"]));
        engine::BundleLoader::setContentRoot(dir);
        // The name matters: KVWebRequest::Init() puts its component on this same object.
        main = engine::Scene::instance().createObject("Main");
        main->addComponent<AssetBundleManager>();
    }
    void TearDown() override {
        // The world is reset first, so the loaders let go of the content while its files still
        // exist.
        resetWorld();
        std::filesystem::remove_all(dir);
    }
    static void resetAll() {
        engine::Engine::instance().reset();
        TimerList::inst().reset();
        engine::Scene::instance().reset();
        engine::BundleLoader::reset();
        engine::WebClient::instance().reset();
        AssetBundleManager::reset();
        ResLoader::reset();
        mgrDownload::reset();
        KVWebRequest::reset();
    }
    // Packs assets into a fresh temporary folder (its path into dir) and serves it through a "Main"
    // object's bundle manager and background loader, as the game does; false when that failed.
    static bool servePacked(const std::map<std::string, std::string>& assets, const std::string& prefix,
                            std::string& dir) {
        std::string tmpl = "/tmp/" + prefix + "_XXXXXX";
        // mkdtemp edits the string's own buffer in place; the length does not change, so the
        // string stays valid.
        if (!mkdtemp(tmpl.data())) return false;
        // Set before packing, so the caller knows which folder to delete even when packing fails.
        dir = tmpl;
        std::string err;
        if (engine::ContentPacker::pack(assets, dir, &err) <= 0) {
            // ADD_FAILURE is used because the ASSERT macros return without a value and do not
            // compile in a function returning bool.
            ADD_FAILURE() << err;
            return false;
        }
        return support::serveContent(dir);
    }
    // Waits at most 20 frames for the manifest. A failed assertion here leaves only this function;
    // the calling test goes on.
    void initialize() {
        bool loaded = false;
        AssetBundleManager::Initialize("StreamingAssets", [&] { loaded = true; });
        for (int i = 0; i < 20 && !loaded; ++i) frame();
        ASSERT_TRUE(loaded);
        // Checked separately, because the loaded callback also fires when the manifest could not
        // be read.
        ASSERT_TRUE(AssetBundleManager::manifestInstalled());
    }
    // Advances the engine by one step of dt seconds. Time-out tests pass a larger step to get
    // through the wait in fewer frames.
    static void frame(double dt = 1.0 / 60) { engine::Engine::instance().step(dt); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
};
