// The screenshot tools' screen check on what the scripted player sees: every half second of a normal,
// a challenge, an arena and a bonus run, the daily challenge's three entries and the road through every
// mode (menus, run screens, dialogs, results) the settled screen has no text too long for its box and no
// node past the screen's edge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "engine/ui/Component.h"
#include "engine/ui/Root.h"
#include "shotkit/ScreenCheck.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    AutoPlayer::Mode mode;
    int runs;
    int bonusStage;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ScreensOnTheRoad : public ::testing::TestWithParam<Case> {};

TEST_P(ScreensOnTheRoad, SettledScreensFit) {
    const Case& c = GetParam();
    fs::path dir = fs::temp_directory_path() / ("e2e_screens_" + std::string(c.name) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.mode = c.mode;
    child.runs = c.runs;
    child.bonusStage = c.bonusStage;
    child.before = [] {
        auto check = std::make_shared<ScreenCheck>();
        auto frame = std::make_shared<long>(0);
        auto seen = std::make_shared<std::set<std::string>>();
        engine::Engine::instance().addHook(engine::FramePhase::EndOfFrame, [check, frame, seen] {
            long f = (*frame)++;
            // A probe past the left edge for a second shows the check at work in this game.
            auto& root = engine::ui::Root::instance();
            if (f == 300) {
                auto probe = std::make_unique<engine::ui::Component>();
                probe->setName("probe");
                probe->setFillColor(engine::ui::Color{1, 0, 0, 1});
                probe->setSize(100, 100);
                probe->setXY(-50, 500);
                root.addChild(std::move(probe));
            }
            if (f == 360)
                if (auto* probe = root.getDirectChild("probe")) probe->dispose();
            if (f % 30 == 20) check->sample();
            if (f % 30 != 29) return;
            for (const auto& finding : check->check("frame " + std::to_string(f))) {
                // One line a node: the frame number is left out of the key.
                std::string key = finding.substr(finding.find(':'));
                if (seen->insert(key).second) std::printf("UNFIT %s\n", finding.c_str());
            }
            std::fflush(stdout);
        });
    };
    auto r = child.run(dir / "run.log");
    EXPECT_EQ(r.status, 0) << r.log.substr(0, 4000);
    std::string unfit;
    for (size_t at = r.log.find("UNFIT "); at != std::string::npos; at = r.log.find("UNFIT ", at + 1))
        unfit += r.log.substr(at, r.log.find('\n', at) - at) + "\n";
    EXPECT_EQ(unfit, "UNFIT frame 329: probe: leaves the 576 x 1024 screen at (-50,500)-(50,600)\n");
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreensOnTheRoad,
                         ::testing::Values(Case{"normal", AutoPlayer::Mode::Normal, 2, 0},
                                           Case{"challenge", AutoPlayer::Mode::Challenge, 1, 0},
                                           Case{"arena", AutoPlayer::Mode::Arena, 1, 0},
                                           Case{"bonus", AutoPlayer::Mode::Normal, 1, 2},
                                           Case{"daily", AutoPlayer::Mode::Bonus, 3, 0},
                                           Case{"all", AutoPlayer::Mode::All, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
