// Every mode in one process, back to the main menu between two: a normal stage, a challenge stage, an
// arena run, a bonus entry and a normal stage again. The main menu clears the mode flags, no bullet
// of one mode's pool flies in another, and the last stage plays as it does in a fresh game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "framework/core/Director.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/BonusStageScene.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameBullet.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/common/PanelMain.h"

namespace {

namespace fs = std::filesystem;

// Which mode's run is on: normal, challenge (1001 and 1002 are challenge runs), arena, bonus; "" none.
std::string runningMode() {
    if (mgrGame::bStart) return "normal";
    if (mgrChallengeGame::bVedIdovStage && mgrChallengeVedIdovGame::bStart) return "arena";
    if (BonusStageScene::stage() && mgrChallengeEasterEggGame::bStart) return "bonus";
    if (mgrChallengeGame::bStart) return "challenge";
    return "";
}

// The pool family a bullet of that mode is drawn from.
bool familyOf(const std::string& mode, const GameBullet* b) {
    bool challengeClass = dynamic_cast<const GameBulletChallenge*>(b) != nullptr;
    if (mode == "normal") return !challengeClass && b->poolKeyFamily == "Bullet";
    if (mode == "bonus") return !challengeClass && b->poolKeyFamily.rfind("BulletEasterEgg", 0) == 0;
    return challengeClass;
}

// The random source starts again from one seed when the main menu shows for the menuIndex-th time:
// what a stage draws after it no longer depends on how many numbers the modes before it drew (every
// lobby's advertisement checks draw from it too).
constexpr uint64_t kMenuSeed = 11;
void reseedAtMenu(int menuIndex) {
    auto menus = std::make_shared<int>(0);
    auto wasMenu = std::make_shared<bool>(false);
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [menuIndex, menus, wasMenu] {
        auto* menu = Director::findPanel<PanelMain>();
        bool isMenu = menu && menu->isLoaded();
        if (isMenu && !*wasMenu && (*menus)++ == menuIndex)
            engine::Engine::instance().random().setSeed(kMenuSeed);
        *wasMenu = isMenu;
    });
}

void watchRoad() {
    auto menus = std::make_shared<int>(0);
    auto wasMenu = std::make_shared<bool>(false);
    auto strays = std::make_shared<std::set<std::string>>();
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [menus, wasMenu, strays] {
        auto* menu = Director::findPanel<PanelMain>();
        bool isMenu = menu && menu->isLoaded();
        if (isMenu && !*wasMenu) {
            std::printf("MENU %d normal %d challenge %d arena %d bonus %d arenaStage %d\n", (*menus)++,
                        mgrGame::bNormal ? 1 : 0, mgrChallengeGame::bChallenge ? 1 : 0,
                        mgrChallengeGame::bChallengeVedIdov ? 1 : 0, mgrChallengeGame::bEasterEgg ? 1 : 0,
                        mgrChallengeGame::bVedIdovStage ? 1 : 0);
            std::fflush(stdout);
        }
        *wasMenu = isMenu;
        if (engine::Engine::instance().clock().frameCount() % 10 != 0) return;
        std::string mode = runningMode();
        if (mode.empty()) return;
        for (GameBullet* b : engine::Scene::instance().findComponents<GameBullet>()) {
            if (!b->object() || !b->object()->activeInHierarchy() || familyOf(mode, b)) continue;
            std::string stray = mode + " run holds a bullet of pool " + b->poolKeyFamily;
            if (strays->insert(stray).second) {
                std::printf("STRAY %s\n", stray.c_str());
                std::fflush(stdout);
            }
        }
    });
}

std::string normalLine(const std::string& log, int run) {
    std::regex line("autoplay: run " + std::to_string(run) +
                    " normal stage (\\d+ (won|lost) coins \\d+ frames \\d+)");
    std::smatch m;
    return std::regex_search(log, m, line) ? m[1].str() : "";
}

TEST(ModeRoad, NormalChallengeArenaBonusAndNormalAgainInOneProcess) {
    fs::path dir = fs::temp_directory_path() / ("e2e_mode_road_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    using M = AutoPlayer::Mode;
    e2e::GameChild road;
    road.dataDir = dir / "road";
    road.autoplay = false;
    road.frameBound = 60L * 60 * 12;
    road.before = [] {
        watchRoad();
        reseedAtMenu(4);  // the menu before the last leg
        AutoPlayer::startRoad(
            {{M::Normal, 1}, {M::Challenge, 1}, {M::Arena, 1}, {M::Bonus, 1}, {M::Normal, 1}});
    };
    e2e::ChildRun r = road.run(dir / "road.log");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 1 normal stage 1 won"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 1 challenge stage 1 won"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 1 arena stage 2001 "), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 1 bonus stage 2 won"), std::string::npos) << r.log;
    EXPECT_NE(
        r.log.find("autoplay: all modes: normal 1 runs 1 won, challenge 1 runs 1 won, arena 1 runs 0 won, "
                   "bonus 1 runs 1 won, normal 1 runs 1 won"),
        std::string::npos)
        << r.log;
    // The menu before each leg: the first shows at start-up, the others after a mode.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(
            r.log.find("MENU " + std::to_string(i) + " normal 0 challenge 0 arena 0 bonus 0 arenaStage 0"),
            std::string::npos)
            << i << "\n"
            << r.log;
    EXPECT_EQ(r.log.find("STRAY"), std::string::npos) << r.log;

    // The last normal stage (stage 2) against a fresh game's: a record with stage 1 won, started anew,
    // both drawing from one seed from the menu before the stage on.
    e2e::GameChild fresh;
    fresh.dataDir = dir / "fresh";
    e2e::ChildRun f1 = fresh.run(dir / "fresh1.log");
    ASSERT_EQ(f1.status, 0) << f1.log;
    fresh.before = [] { reseedAtMenu(0); };
    e2e::ChildRun f2 = fresh.run(dir / "fresh2.log");
    ASSERT_EQ(f2.status, 0) << f2.log;
    std::string last = r.log.substr(r.log.find("bonus stage 2 won"));
    EXPECT_NE(normalLine(f2.log, 1), "") << f2.log;
    EXPECT_EQ(normalLine(last, 1), normalLine(f2.log, 1)) << last << "\n----\n" << f2.log;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
