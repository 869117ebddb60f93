#include <filesystem>

#include "NormalFixture.h"
#include "framework/data/db.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePlayerParent.h"
#include "modes/shared/GamePoints.h"

namespace {

// The committed templates, read by asset key from the source tree.
class StageContent : public NormalFixture {
  protected:
    void SetUp() override {
        NormalFixture::SetUp();
        serveCommittedTemplates();
    }
    // Builds the committed template of a stage and lets it start.
    engine::SceneObject* buildStage(const char* stageId) {
        mgrGame::curStageId = stageId;
        engine::SceneObject* s = engine::Prefab::instantiate(
            readKey(std::string("Assets/Game/res/prefab/stage/stage") + stageId + ".prefab"));
        if (s) step(3);
        return s;
    }
    // Lets the run go and steps until it is over (two minutes at most).
    void playToTheEnd() {
        mgrGame::bStart = true;
        KVEventDispatcher::DispatchEventImm(MSG::GAME_START);
        for (int i = 0; i < 120 * 60 && bus.count("GAME_OVER") == 0; ++i) step();
    }
};

TEST_F(StageContent, EveryStageRowHasATemplateThatBuildsWithoutProblems) {
    std::vector<std::string> keys;
    for (const auto& [id, row] : *db::get_stage_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_stage_b_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_di_fu_stage_db_map()) keys.push_back(row.prefab);
    ASSERT_EQ(keys.size(), 24u + 13u + 1u);
    for (const auto& key : keys) {
        Json j = readKey(key);
        ASSERT_FALSE(j.is_null()) << key;
        std::vector<std::string> problems;
        engine::SceneObject* stage = engine::Prefab::instantiate(j, nullptr, &problems);
        ASSERT_NE(stage, nullptr) << key;
        // The drag pad's class comes with the game screen's code.
        std::erase_if(problems, [](const std::string& p) {
            return p.find("unknown component MoveController") != std::string::npos;
        });
        EXPECT_TRUE(problems.empty()) << key << ": " << (problems.empty() ? "" : problems[0]);
        auto* carrier = stage->getComponentInChildren<GamePlayerParent>(true);
        ASSERT_NE(carrier, nullptr) << key;
        EXPECT_NE(carrier->playerRef.get(), nullptr) << key;
        size_t nodes = 0;
        for (auto* seg : carrier->posNodeRoot->getComponentsInChildren<GamePoints>())
            nodes += seg->pointNodes.size();
        EXPECT_GE(nodes, 3u) << key;
        stage->destroyImmediate();
    }
}

TEST_F(StageContent, TheModelsTheTablesNameExist) {
    std::vector<std::string> keys;
    for (const auto& [id, row] : *db::get_bullet_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_follower_db_map()) keys.push_back(row.prefabFollow);
    for (const auto& [id, row] : *db::get_role_level_up_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_hit_item_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_help_npc_db_map()) keys.push_back(row.rolePath);
    for (const auto& key : keys) {
        std::vector<std::string> problems;
        Json j = readKey(key);
        ASSERT_FALSE(j.is_null()) << key;
        engine::SceneObject* o = engine::Prefab::instantiate(j, nullptr, &problems);
        EXPECT_TRUE(problems.empty()) << key << ": " << (problems.empty() ? "" : problems[0]);
        if (o) o->destroyImmediate();
    }
}

TEST_F(StageContent, TheFirstStagePlaysToAResultOnItsOwn) {
    ASSERT_NE(buildStage("1"), nullptr);
    auto pillars = engine::Scene::instance().findComponents<GameObstacleHit>(true);
    EXPECT_FALSE(pillars.empty());
    playToTheEnd();
    ASSERT_EQ(bus.count("GAME_OVER"), 1);
    // No steering: the hero shoots its way down the middle and wins.
    EXPECT_TRUE(gameOvers()[0].bWin);
    int broken = 0;
    for (auto* p : pillars) broken += p->hp() == 0;
    EXPECT_GT(broken, 0);
}

TEST_F(StageContent, ThreeRedGatesDropTheHeroIntoTheUnderworldWhichItRunsToTheEnd) {
    // Stage 6 allows the underworld and opens with three rows of red gates across the road.
    stage = buildStage("6");
    ASSERT_NE(stage, nullptr);
    playToTheEnd();
    EXPECT_EQ(bus.count("MSG_CAN_ENTER_DI_FU_STAGE"), 1);
    EXPECT_TRUE(mgrGame::bDiFuStage);
    ASSERT_EQ(bus.count("GAME_OVER"), 1);
    auto* hero = engine::Scene::instance().find("player");
    EXPECT_TRUE(gameOvers()[0].bWin);
    EXPECT_LT(hero->position().y, -6);
    EXPECT_FALSE(stage->findPath("obstacleTop")->activeSelf());
}

}  // namespace
