// The bonus stages through the menus: the main menu's challenge button, the lobby's daily challenge
// (stroke, OK, the video once the tries are out) and the stage the lobby enters. The entries go 2, 1,
// 1002 on a fresh record, across a restart too; a losing run is lost; a kill inside a stage comes
// back to the lobby on the saved challenge stage without a reset.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Root.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/BonusStageScene.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "ui/common/PanelMain.h"

namespace {

namespace fs = std::filesystem;

struct Dir {
    fs::path path;
    explicit Dir(const std::string& name)
        : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Dir() {
        if (!::testing::Test::HasFailure()) fs::remove_all(path);
    }
};

int savedEntries(const fs::path& data) {
    nlohmann::json record = nlohmann::json::parse(e2e::readAll(data / "game" / "record_game517"), nullptr, false);
    if (!record.is_object()) return -1;
    nlohmann::json info = nlohmann::json::parse(record.value("mgrChallengeEasterEggGameSaveInfo", ""), nullptr, false);
    return info.is_object() ? info.value("enterEasteEggCount", -1) : -1;
}

// The bonus lines of a log, in order: {stage, won}.
std::vector<std::pair<int, bool>> bonusRuns(const std::string& log) {
    static const std::regex line(R"(autoplay: run \d+ bonus stage (\d+) (won|lost) coins \d+ frames \d+)");
    std::vector<std::pair<int, bool>> out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        out.emplace_back(std::stoi((*it)[1]), (*it)[2] == "won");
    return out;
}

e2e::GameChild bonusChild(const fs::path& dir, int runs) {
    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.mode = AutoPlayer::Mode::Bonus;
    child.runs = runs;
    child.before = [] {
        KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE, [](const std::any& d) {
            const int* id = std::any_cast<int>(&d);
            std::printf("fact load %d\n", id ? *id : -1);
            std::fflush(stdout);
        });
    };
    return child;
}

using Runs = std::vector<std::pair<int, bool>>;

TEST(BonusRoad, TheDailyChallengeEntersTwoThenOneThenThousandTwoAcrossARestartEachWon) {
    Dir dir("e2e_bonus_road");
    e2e::ChildRun first = bonusChild(dir.path, 2).run(dir.path / "first.log");
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_EQ(bonusRuns(first.log), (Runs{{2, true}, {1, true}})) << first.log;
    EXPECT_NE(first.log.find("autoplay: 2 runs, 2 won"), std::string::npos) << first.log;
    EXPECT_EQ(savedEntries(dir.path / "data"), 2);
    // The next entry follows the saved count: the challenge-type stage 1002, on the challenge hero,
    // whose hit points are twice the first stage's: two challenge stages first make the hero fit for it.
    e2e::GameChild again = bonusChild(dir.path, 1);
    again.autoplay = false;
    auto facts = again.before;
    again.before = [facts] {
        facts();
        AutoPlayer::startRoad({{AutoPlayer::Mode::Challenge, 2}, {AutoPlayer::Mode::Bonus, 1}});
    };
    e2e::ChildRun r = again.run(dir.path / "again.log");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 2 challenge stage 2 won"), std::string::npos) << r.log;
    EXPECT_EQ(bonusRuns(r.log), (Runs{{1002, true}})) << r.log;
    EXPECT_NE(r.log.find("fact load 1002"), std::string::npos) << r.log;
    EXPECT_EQ(savedEntries(dir.path / "data"), 3);
    EXPECT_EQ(r.log.find("重置存档"), std::string::npos);
}

TEST(BonusRoad, TheLoseStyleLosesTheFirstEntry) {
    Dir dir("e2e_bonus_road_lose");
    e2e::GameChild child = bonusChild(dir.path, 1);
    child.style = AutoPlayer::Style::Lose;
    e2e::ChildRun r = child.run(dir.path / "child.log");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(bonusRuns(r.log), (Runs{{2, false}})) << r.log;
    EXPECT_NE(r.log.find("autoplay: 1 runs, 0 won"), std::string::npos) << r.log;
}

TEST(BonusRoad, KilledInsideAStageTheRestartShowsTheLobbyOnTheSavedChallengeStage) {
    Dir dir("e2e_bonus_kill");
    e2e::GameChild first = bonusChild(dir.path, 1);
    auto facts = first.before;
    first.before = [facts] {
        facts();
        // Two seconds into the stage's run (the record writes itself within a second): SIGKILL.
        auto running = std::make_shared<long>(0);
        engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [running] {
            if (!BonusStageScene::stage() || !mgrChallengeEasterEggGame::bStart) return;
            if ((*running)++ == 0) {
                std::printf("AT challenge stage %s\n", mgrChallengeGame::curStageId.c_str());
                std::fflush(stdout);
            }
            if (*running == 120) e2e::killAfterSaving();
        });
    };
    e2e::ChildRun killed = first.run(dir.path / "killed.log");
    ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.log;
    ASSERT_NE(killed.log.find("AT challenge stage 1\n"), std::string::npos) << killed.log;

    // The restart: the challenge button, then the lobby standing on its own stage.
    e2e::GameChild second;
    second.dataDir = dir.path / "data";
    second.autoplay = false;
    second.before = [] {
        auto tapped = std::make_shared<bool>(false);
        engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [tapped] {
            if (auto* menu = Director::findPanel<PanelMain>(); menu && menu->isLoaded() && !*tapped) {
                *tapped = true;
                engine::ui::Root::instance().tapNode(menu->buttonChallengeMode);
                return;
            }
            auto* lobby = Director::findPanel<PanelChallengeMain>();
            if (!lobby || !lobby->isLoaded() || !lobby->bPrefabLoaded || !lobby->loadingStageId.empty()) return;
            std::printf("LOBBY stage %s shown %d bonus %d stage in place %d entries %d\n",
                        mgrChallengeGame::curStageId.c_str(), mgrChallengeGame::curShowStageId,
                        mgrChallengeGame::bEasterEgg ? 1 : 0, BonusStageScene::stage() ? 1 : 0,
                        mgrChallengeEasterEggGame::currSaveInfo.enterEasteEggCount);
            std::fflush(stdout);
            engine::Engine::instance().requestQuit(0);
        });
    };
    e2e::ChildRun restart = second.run(dir.path / "restart.log");
    ASSERT_EQ(restart.status, 0) << restart.log;
    EXPECT_NE(restart.log.find("LOBBY stage 1 shown 1 bonus 0 stage in place 0 entries 1"), std::string::npos)
        << restart.log;
    EXPECT_EQ(restart.log.find("重置存档"), std::string::npos) << restart.log;
}

}  // namespace
