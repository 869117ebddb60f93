/*
 * Packs a small set of assets into bundle files in a temporary folder, then reads them back
 * through the loader and its manifest. Reads and asset loads are operations that finish while the
 * engine steps, so the tests drive frames by hand until each is done. The loader, its content root
 * and the engine are global state, which the fixture resets around each test. Other tests damage
 * files, repack, or give names that collide or leave the folder, and check the answer to each.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/res/BuiltinResources.h"
#include "engine/res/BundleLoader.h"
#include "engine/res/BundleManifest.h"
#include "engine/res/ContentPacker.h"
#include "engine/res/ImageFixture.h"
#include "engine/res/TemplateAsset.h"
#include "engine/res/TextAsset.h"
#include "engine/res/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Gives each test its own folder holding four packed assets. The hero prefab names a material, the
// material names a texture, and the config stands alone, which makes a dependency chain of two
// steps.
class BundleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::instance().reset();
        BundleLoader::reset();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/gr_bundles_XXXXXX";
        dir_ = mkdtemp(tmpl);
        BundleLoader::setContentRoot(dir_);
        assets_ = {
            {"Assets/Game/res/prefab/hero.prefab",
             R"({"name":"hero","material":"Assets/Game/res/mat/Hero Red.mat"})"},
            {"Assets/Game/res/mat/Hero Red.mat",
             R"({"color":"#FF9F1C","texture":"Assets/Game/res/tex/skin.png"})"},
            {"Assets/Game/res/tex/skin.png", pngFixture()},
            {"Assets/Game/cfg/allCfgDb.json", R"({"t":{"1":{"id":"1"}}})"},
        };
        std::string err;
        // pack() returns the number of assets packed, or -1 when it refuses the set.
        ASSERT_EQ(ContentPacker::pack(assets_, dir_, &err), 4) << err;
    }
    // The loader is reset before its folder is deleted, and the content root is emptied so that
    // the next user does not inherit a path that is gone.
    void TearDown() override {
        BundleLoader::reset();
        BundleLoader::setContentRoot("");
        fs::remove_all(dir_);
        Engine::instance().reset();
    }
    // Steps frames until the operation is done (bounded).
    template <typename Op>
    void finish(const std::shared_ptr<Op>& op) {
        // The limit of ten frames keeps a stuck operation from hanging the run. A failed ASSERT
        // leaves only this function, so the calling test carries on after it.
        for (int i = 0; i < 10 && !op->isDone(); ++i) Engine::instance().step(1.0 / 60);
        ASSERT_TRUE(op->isDone());
    }
    // The file name is made from the key and the current bytes in assets_, so changed content has
    // to be repacked before its name is used. at() throws for a key that was erased.
    std::string nameOf(const std::string& key) { return ContentPacker::bundleFileName(key, assets_.at(key)); }
    // The manifest is itself stored as an asset in a bundle, so it takes two operations: read the
    // file, then load the asset. Each call reads it anew and steps the engine.
    std::shared_ptr<BundleManifest> manifest() {
        auto r = BundleLoader::readAsync(BundleLoader::contentUrl() + BundleManifest::kBundleName);
        finish(r);
        EXPECT_EQ(r->error(), "");
        auto a = BundleLoader::loadAssetAsync(r->bundle(), BundleManifest::kAssetName, AssetType::Manifest);
        finish(a);
        return a->assetAs<BundleManifest>();
    }

    std::string dir_;
    std::map<std::string, std::string> assets_;
};
}  // namespace

TEST_F(BundleTest, PackThenLoadWithTransitiveDependencies) {
    auto m = manifest();
    ASSERT_TRUE(m);
    // One bundle per asset; the manifest's own bundle is not listed.
    EXPECT_EQ(m->allBundles().size(), 4u);
    std::string hero = nameOf("Assets/Game/res/prefab/hero.prefab");
    // The last 32 characters are a suffix; before it comes the key in lower case, with slashes and
    // dots turned into underscores.
    EXPECT_EQ(hero.substr(0, hero.size() - 32), "assets_game_res_prefab_hero_prefab_");
    // The space becomes an underscore as well. rfind() from position 0 is a starts-with test.
    EXPECT_EQ(nameOf("Assets/Game/res/mat/Hero Red.mat").rfind("assets_game_res_mat_hero_red_mat_", 0), 0u);
    // The prefab's text names only the material; the texture is found through the material and
    // listed after it.
    EXPECT_EQ(m->dependencies(hero), (std::vector<std::string>{nameOf("Assets/Game/res/mat/Hero Red.mat"),
                                                               nameOf("Assets/Game/res/tex/skin.png")}));
    EXPECT_TRUE(m->dependencies(nameOf("Assets/Game/cfg/allCfgDb.json")).empty());

    // A read answers on the next frame, never inside the call.
    auto r = BundleLoader::readAsync(BundleLoader::contentUrl() + hero);
    EXPECT_FALSE(r->isDone());
    Engine::instance().step(1.0 / 60);
    ASSERT_TRUE(r->isDone());
    ASSERT_TRUE(r->bundle()) << r->error();
    // The asset is asked for without folder or extension, and "Hero" finds hero.prefab, so case
    // does not matter.
    auto a = BundleLoader::loadAssetAsync(r->bundle(), "Hero", AssetType::Template);
    finish(a);
    auto tpl = a->assetAs<TemplateAsset>();
    ASSERT_TRUE(tpl) << a->error();
    EXPECT_EQ(tpl->json()["name"], "hero");

    // A plain file path is accepted as well as one built from contentUrl().
    auto rt = BundleLoader::readAsync(dir_ + "/" + nameOf("Assets/Game/res/tex/skin.png"));
    finish(rt);
    auto at = BundleLoader::loadAssetAsync(rt->bundle(), "skin", AssetType::Texture);
    finish(at);
    ASSERT_TRUE(at->assetAs<Texture>());
    EXPECT_EQ(at->assetAs<Texture>()->width(), 2);
}

TEST_F(BundleTest, BrokenOrMissingContentAnswersNullWithAReason) {
    std::string cfg = nameOf("Assets/Game/cfg/allCfgDb.json");
    std::string bytes;
    ASSERT_TRUE(BundleLoader::readFile(dir_ + "/" + cfg, bytes, nullptr));
    // Each stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the reads below.
    std::ofstream(dir_ + "/truncated", std::ios::binary) << bytes.substr(0, bytes.size() - 3);
    std::string flipped = bytes;
    // Flips a single bit and keeps the length, so a size check alone could not tell this file from
    // the good one.
    flipped.back() ^= 0x20;
    std::ofstream(dir_ + "/damaged", std::ios::binary) << flipped;
    std::ofstream(dir_ + "/foreign", std::ios::binary) << "{\"not\":\"a bundle\"}";
    std::ofstream(dir_ + "/empty", std::ios::binary);
    for (std::string file : {"truncated", "damaged", "foreign", "empty", "missing_bundle", ""}) {
        SCOPED_TRACE(file);
        auto r = BundleLoader::readAsync(BundleLoader::contentUrl() + file);
        finish(r);
        EXPECT_EQ(r->bundle(), nullptr);
        EXPECT_FALSE(r->error().empty());
    }
    // A good bundle asked for an asset it does not hold, or as another type.
    auto r = BundleLoader::readAsync(BundleLoader::contentUrl() + cfg);
    finish(r);
    ASSERT_TRUE(r->bundle());
    // The second name does exist in the bundle, so only the type makes that request fail.
    for (auto [name, type] : std::vector<std::pair<std::string, AssetType>>{
             {"nothere", AssetType::Any}, {"allcfgdb", AssetType::Texture}}) {
        auto a = BundleLoader::loadAssetAsync(r->bundle(), name, type);
        finish(a);
        EXPECT_EQ(a->asset(), nullptr);
        EXPECT_FALSE(a->error().empty());
    }
    // The failed requests leave the bundle usable: the same asset loads once asked for as text.
    auto ok = BundleLoader::loadAssetAsync(r->bundle(), "allCfgDb", AssetType::Text);
    finish(ok);
    ASSERT_TRUE(ok->assetAs<TextAsset>());
    EXPECT_EQ(ok->assetAs<TextAsset>()->text(), assets_.at("Assets/Game/cfg/allCfgDb.json"));
}

TEST_F(BundleTest, AManifestWithoutTheAssetHasNoEntryForIt) {
    auto m = manifest();
    ASSERT_TRUE(m);
    for (const auto& b : m->allBundles()) EXPECT_EQ(b.find("assets_game_fgui"), std::string::npos);
    // An unknown bundle name gives an empty list, not an error.
    EXPECT_TRUE(m->dependencies("assets_game_fgui_main_main_fui_bytes").empty());
    // Repacking without an asset removes its old bundle file.
    std::string cfg = nameOf("Assets/Game/cfg/allCfgDb.json");
    assets_.erase("Assets/Game/cfg/allCfgDb.json");
    ASSERT_EQ(ContentPacker::pack(assets_, dir_, nullptr), 3);
    EXPECT_FALSE(fs::exists(dir_ + "/" + cfg));
    EXPECT_EQ(manifest()->allBundles().size(), 3u);
}

// Space and underscore both give assets_a_b_json. The contents differ, yet the pair is still
// refused.
TEST_F(BundleTest, KeysThatGiveOneBundleNameAreRefused) {
    std::string err;
    EXPECT_EQ(ContentPacker::pack({{"Assets/a b.json", "1"}, {"Assets/a_b.json", "2"}}, dir_ + "/x", &err),
              -1);
    EXPECT_NE(err.find("same bundle name"), std::string::npos);
}

TEST_F(BundleTest, ARequestThatCannotCompleteTimesOut) {
    BundleLoader::setPaused(true);
    auto r = BundleLoader::readAsync(BundleLoader::contentUrl() + BundleManifest::kBundleName, 1.0);
    // 30 frames are 0.5 s, short of the 1 s limit. Up to 40 more bring the total to about 1.17 s,
    // which passes it.
    for (int i = 0; i < 30; ++i) Engine::instance().step(1.0 / 60);
    EXPECT_FALSE(r->isDone());
    for (int i = 0; i < 40 && !r->isDone(); ++i) Engine::instance().step(1.0 / 60);
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "timed out");
}

// Names are given without folder or extension. One that climbs out of Builtin gets the same empty
// answer as one with no file.
TEST_F(BundleTest, BuiltinTextResourcesStayInsideTheirFolder) {
    fs::create_directories(dir_ + "/Builtin");
    std::ofstream(dir_ + "/Builtin/cConfig.json") << "{\"a\":1}";
    std::ofstream(dir_ + "/secret.txt") << "outside";
    EXPECT_EQ(BuiltinResources::loadText("cConfig").value_or(""), "{\"a\":1}");
    EXPECT_FALSE(BuiltinResources::loadText("../secret").has_value());
    EXPECT_FALSE(BuiltinResources::loadText("missing").has_value());
}

// The tables name every stage and effect, but loading them needs none of those bundles: a text
// records no dependencies, a template keeps the ones it is built with.
TEST_F(BundleTest, TextsNameAssetsWithoutDependingOnThem) {
    assets_["Assets/Game/cfg/allCfgDb.json"] =
        R"({"stage_db":{"1":{"prefab":"Assets/Game/res/prefab/hero.prefab","sky":"Assets/Game/res/tex/skin.png"}}})";
    // Packs again because the config's bytes changed, which keeps nameOf() in line with the files.
    ASSERT_EQ(ContentPacker::pack(assets_, dir_, nullptr), 4);
    auto m = manifest();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->dependencies(nameOf("Assets/Game/cfg/allCfgDb.json")).empty());
    EXPECT_EQ(m->dependencies(nameOf("Assets/Game/res/prefab/hero.prefab")).size(), 2u);
}

// Bundle names become file names in the content folder: ones that would leave it are dropped.
TEST_F(BundleTest, ManifestNamesOutsideTheContentFolderAreRefused) {
    std::string err;
    auto m = BundleManifest::fromJson(R"({"bundles": [
        {"name": "../../etc/passwd", "deps": []}, {"name": "/etc/shadow"}, {"name": ".."},
        {"name": "assets_ok_json_0a", "deps": ["../up", "assets_dep_json_0b", "a/b"]}]})",
                                      &err);
    // Bad names are dropped one by one and the manifest still loads. "a/b" goes too, although it
    // stays below the folder, while the good dependency beside it is kept.
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(m->allBundles(), std::vector<std::string>{"assets_ok_json_0a"});
    EXPECT_EQ(m->dependencies("assets_ok_json_0a"), std::vector<std::string>{"assets_dep_json_0b"});
}
