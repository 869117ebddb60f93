// What the game screen fetches for a stage from the packed content: the templates it loads before it
// shows, and the sky material of the stage's row, whose colours become the scene's sky.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScreensFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/res/BundleLoader.h"
#include "engine/ui/Color.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/AssetsFixture.h"
#include "framework/assets/ResLoader.h"
#include "framework/assets/mgrDownload.h"
#include "framework/data/db.h"

namespace {

const char* const kPreloaded[] = {"Assets/Game/res/prefab/map/obstacleHit3.prefab",
                                  "Assets/Game/res/prefab/map/bullet.prefab",
                                  "Assets/Game/res/prefab/map/playerParent.prefab",
                                  "Assets/Game/res/prefab/role/daoshi/daoshi01.prefab"};

std::string readAsset(const std::string& key) {
    std::ifstream in(std::string(GR_SOURCE_DIR) + "/assets/" + key.substr(7));  // after "Assets/"
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game screen over a packed copy of the first stage's templates and of every sky material.
class StageLook : public ScreensFixture {
  protected:
    std::string dir;

    void SetUp() override {
        ScreensFixture::SetUp();
        // The game screen's package from the shipped content, before this copy replaces it.
        support::addShipped("game");
        if (HasFatalFailure()) return;
        std::map<std::string, std::string> assets;
        for (const char* key : kPreloaded) assets[key] = readAsset(key);
        for (const char* key :
             {"Assets/Game/res/prefab/stage/stage1.prefab", "Assets/Game/res/prefab/stage/stage1_b.prefab"})
            assets[key] = readAsset(key);
        for (const auto& [id, row] : *db::get_sky_box_db_map())
            if (!row.matPath.empty()) assets[row.matPath] = readAsset(row.matPath);
        ASSERT_TRUE(AssetsFixture::servePacked(assets, "gr_stagelook", dir));
        noStartOffers();
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        AssetsFixture::resetAll();
        engine::BundleLoader::setContentRoot("");
        engine::RenderSettings::instance().reset();
        std::filesystem::remove_all(dir);
    }
    // The authored colour of a sky material.
    static glm::vec4 authored(const std::string& matPath, const char* key) {
        auto j = Json::parse(readAsset(matPath));
        auto c = engine::ui::Color::parse(j.at(key).get<std::string>());
        return c ? glm::vec4(c->r, c->g, c->b, 1) : glm::vec4(-1);
    }
};

TEST_F(StageLook, TheStagesTemplatesAreLoadedBeforeTheScreenShows) {
    PanelGame* g = openGame();
    ASSERT_TRUE(g->isLoaded());
    for (const char* key : kPreloaded) EXPECT_TRUE(ResLoader::isCached(key)) << key;
    // The plain row's template and the variant the default switches serve.
    EXPECT_TRUE(ResLoader::isCached("Assets/Game/res/prefab/stage/stage1.prefab"));
    EXPECT_TRUE(ResLoader::isCached("Assets/Game/res/prefab/stage/stage1_b.prefab"));
}

TEST_F(StageLook, TheSkyIsTheMaterialOfTheServedRowsSky) {
    // The variant the default switches serve, then the plain row.
    const int stageB[] = {1, 0};
    std::string seen[2];
    for (int i = 0; i < 2; ++i) {
        db::rixa_db::b_stage_b = stageB[i];
        auto row = PanelGame::chooseStageRow("1");
        ASSERT_TRUE(row.has_value());
        const db::sky_box_db* sky = db::get_sky_box_db(std::to_string(row->skyId));
        ASSERT_NE(sky, nullptr);
        seen[i] = sky->matPath;
        auto& rs = engine::RenderSettings::instance();
        rs.skyTopColor = rs.skyHorizonColor = glm::vec4(0, 0, 0, 1);
        rs.skyEnabled = false;
        Director::closePanel<PanelGame>();
        step(2);
        openGame();
        for (int f = 0; f < 60 && rs.skyTopColor == glm::vec4(0, 0, 0, 1); ++f) step();
        EXPECT_TRUE(rs.skyEnabled) << sky->matPath;
        EXPECT_EQ(rs.skyTopColor, authored(sky->matPath, "skyTopColor")) << sky->matPath;
        EXPECT_EQ(rs.skyHorizonColor, authored(sky->matPath, "skyHorizonColor")) << sky->matPath;
        EXPECT_EQ(rs.fogColor, glm::vec4(sky->fogColor[0] / 255.f, sky->fogColor[1] / 255.f,
                                         sky->fogColor[2] / 255.f, 1))
            << sky->matPath;
    }
    EXPECT_NE(seen[0], seen[1]);  // the variant has a sky of its own
}

}  // namespace
