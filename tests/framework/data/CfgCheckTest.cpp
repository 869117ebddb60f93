#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/data/CfgCheck.h"
#include "framework/data/CfgLoader.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixture = std::string(GR_SOURCE_DIR) + "/tests/framework/data/fixtures/cfg_dangling.json";

bool contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return l.find(part) != std::string::npos; });
}

TEST(CfgCheck, ShippedConfigurationHasNoDanglingReferences) {
    CfgCheck::Report r = CfgCheck::checkFile(CfgLoader::sourceAssetPath());
    EXPECT_TRUE(r.ok()) << ::testing::PrintToString(r.errors);
}

TEST(CfgCheck, FixtureFaultsAreEachReportedAndNothingElse) {
    CfgCheck::Report r = CfgCheck::checkFile(kFixture);
    for (const char* expected : {
             "stage_db[2].gunDbId: \"9\" is not in gun_db",
             "stage_db[3].id is \"4\"",
             "adv_db[free_energy].rixaCdKey: \"ad_inst_cd\" is not in rixa_db int lists",
             "adv_banner_int_db[banner_PanelMain]: key also in adv_db",
             "challenge_drop_db[1#1].equipId: \"1002\" is not in challenge_equip_db",
         })
        EXPECT_TRUE(contains(r.errors, expected)) << expected << " in " << ::testing::PrintToString(r.errors);
    EXPECT_EQ(r.errors.size(), 5u) << ::testing::PrintToString(r.errors);
    EXPECT_EQ(CfgCheck::checkFile(kFixture + ".none").errors.size(), 1u);
}

TEST(CfgCheck, AssetKeysMustNameStagedFiles) {
    fs::path stage = fs::temp_directory_path() / ("cfgcheck_stage_" + std::to_string(::getpid()));
    fs::create_directories(stage / "Assets/Game/res/prefab/stage");
    fs::create_directories(stage / "Assets/Game/sound");
    std::ofstream(stage / "Assets/Game/res/prefab/stage/stage1.prefab") << "{}";
    std::ofstream(stage / "Assets/Game/sound/sfx_coin.wav") << "RIFF";
    CfgCheck::Report r = CfgCheck::checkFile(kFixture, CfgCheck::stagedAssets({stage.string()}));
    fs::remove_all(stage);
    EXPECT_EQ(r.assetKeys, 4);
    std::sort(r.missingAssets.begin(), r.missingAssets.end());
    EXPECT_EQ(r.missingAssets, (std::vector<std::string>{
                                   "sky_box_db[1].matPath: Assets/Game/res/sky/sky_day.mat",
                                   "stage_db[2].prefab: Assets/Game/res/prefab/stage/stage2.prefab",
                               }));
    // Stage 1's template is staged, so the stage templates' content exists and stage 2's is missing from it.
    EXPECT_EQ(r.partialAssets,
              std::vector<std::string>{"stage_db[2].prefab: Assets/Game/res/prefab/stage/stage2.prefab"});
}

// Once the content build has staged the game's files: every sound of the table is among them, and a column
// whose assets have partly arrived has them all. Columns with nothing staged yet are listed (their content
// lands with the modes that use them).
TEST(CfgCheck, ShippedConfigurationAgainstStagedContent) {
    std::string build = GR_BUILD_DIR;
    if (!fs::exists(build + "/content_stage/Assets")) GTEST_SKIP() << "no staged content";
    CfgCheck::Report r =
        CfgCheck::checkFile(CfgLoader::sourceAssetPath(),
                            CfgCheck::stagedAssets({build + "/content_stage", build + "/content_sounds"}));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.partialAssets.empty()) << ::testing::PrintToString(r.partialAssets);
    for (const auto& m : r.missingAssets) {
        EXPECT_EQ(m.find("sound_db["), std::string::npos) << m;
        if (m.find("sound_db[") == std::string::npos) std::printf("missing asset: %s\n", m.c_str());
    }
    EXPECT_TRUE(CfgLoader::loadFromStage(build + "/content_stage")) << CfgLoader::lastError();
    CfgLoader::reset();
}

}  // namespace
