// The challenge lobby opened from the main menu on the packed game: once it has loaded, before any run
// starts, the templates a run takes first are in the asset cache: on a stage row the hero's volley
// bullet, the enemies' figures, the hero's model and the stage template; on a bonus row the bonus
// rail's template and the stage template.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "engine/res/TemplateAsset.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/Director.h"
#include "framework/data/db.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/common/PanelMain.h"

namespace {

namespace fs = std::filesystem;

// What the tables name for a run of the stage (a fresh run: volley weapon 1 at level 0, role row "0").
std::vector<std::string> expectedTemplates(const std::string& stageId) {
    std::vector<std::string> keys;
    const auto* row = db::get_challenge_stage_db(stageId);
    if (!row) return keys;
    if (row->bEasterEgg) {
        keys.push_back("Assets/Game/res/prefab/map/playerParentChallengeEasterEgg.prefab");
    } else {
        if (const auto* b = db::get_challenge_bullet_level_db("1", 0)) keys.push_back(b->prefab);
        const auto* figures = db::get_challenge_hit_item_db_map();
        for (long long id = 1; figures && id <= static_cast<long long>(figures->size()); ++id)
            if (const auto* f = db::get_challenge_hit_item_db(id)) keys.push_back(f->prefab);
        if (const auto* role = db::get_challenge_role_level_up_db("0")) keys.push_back(role->challengePrefab);
    }
    keys.push_back(PanelChallengeMain::chooseStage(stageId).prefab);
    return keys;
}

// In the child: the menu's challenge button with stageId as the saved stage; when the lobby has
// loaded, one line per template and the game quits.
void openLobbyAndReport(const std::string& stageId) {
    auto clicked = std::make_shared<bool>(false);
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [stageId, clicked] {
        if (!*clicked) {
            auto* menu = Director::findPanel<PanelMain>();
            if (!menu || !menu->isLoaded() || Director::isWaiting()) return;
            *clicked = true;
            mgrChallengeGame::setStageId(stageId);
            menu->on_click_buttonChallengeMode();
            return;
        }
        auto* lobby = Director::findPanel<PanelChallengeMain>();
        if (!lobby || !lobby->isLoaded()) return;
        for (const std::string& key : expectedTemplates(stageId))
            std::printf("PRELOAD key=%s loaded=%d running=%d\n", key.c_str(),
                        ResLoader::getCache<engine::TemplateAsset>(key) != nullptr, mgrChallengeGame::bStart);
        std::fflush(stdout);
        engine::Engine::instance().requestQuit(0);
    });
}

}  // namespace

TEST(ChallengeLobbyPreload, TheTemplatesARunTakesFirstAreLoadedWithTheLobby) {
    struct Case {
        const char* stage;
        size_t atLeast;  // templates named
    } cases[] = {{"1", 5}, {"1001", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        fs::path dir = fs::temp_directory_path() /
                       ("e2e_lobby_preload_" + std::string(c.stage) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        e2e::GameChild child;
        child.dataDir = dir / "data";
        child.autoplay = false;
        std::string stage = c.stage;
        child.before = [stage] { openLobbyAndReport(stage); };
        e2e::ChildRun r = child.run(dir / "lobby.log");
        ASSERT_EQ(r.status, 0) << r.log;
        std::regex line(R"(PRELOAD key=(\S+) loaded=(\d) running=(\d))");
        size_t named = 0;
        for (std::sregex_iterator it(r.log.begin(), r.log.end(), line), end; it != end; ++it, ++named) {
            EXPECT_EQ((*it)[2], "1") << (*it)[1] << " is not loaded when the lobby is";
            EXPECT_EQ((*it)[3], "0") << "a run started before the lobby was loaded";
        }
        EXPECT_GE(named, c.atLeast) << r.log;
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
}
