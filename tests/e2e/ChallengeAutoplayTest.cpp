// The scripted player plays the packed challenge run headless from the main menu: stages 1 and 2 won in a
// row with the saved stage moving on to 3, and a run lost in the losing style once it holds coins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "e2e/GameChild.h"

namespace fs = std::filesystem;

TEST(ChallengeAutoplay, WinsStagesOneAndTwoInARowFromTheMainMenu) {
    fs::path dir = fs::temp_directory_path() / ("gr_challenge_autoplay_" + std::to_string(::getpid()));
    std::string out;
    int status = e2e::runGame("--headless --autoplay --mode challenge --stages 2 --seed 1", dir, out);
    ASSERT_NE(status, -1) << "no game executable in " << GR_BUILD_DIR;
    EXPECT_EQ(status, 0) << out;
    // One line a run, in the shape every mode's line has.
    const std::regex line(
        "autoplay: run (\\d+) challenge stage (\\S+) (won|lost) coins (\\d+) frames (\\d+)");
    std::smatch m;
    std::string rest = out;
    int runs = 0;
    while (std::regex_search(rest, m, line)) {
        ++runs;
        EXPECT_EQ(m[1], std::to_string(runs)) << out;
        EXPECT_EQ(m[2], std::to_string(runs)) << out;
        EXPECT_EQ(m[3], "won") << out;
        EXPECT_GT(std::stoi(m[4]), 0) << out;
        rest = m.suffix();
    }
    EXPECT_EQ(runs, 2) << out;
    EXPECT_NE(out.find("2 runs, 2 won"), std::string::npos) << out;
    // The win screen lists every piece picked up: its cells come from another package than the screen's.
    EXPECT_EQ(out.find("cannot make item"), std::string::npos) << out;
    const std::regex listed("autoplay: run \\d+ result lists (\\d+) of (\\d+) pieces");
    int picked = 0, screens = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), listed), end; it != end; ++it, ++screens) {
        EXPECT_EQ((*it)[1], (*it)[2]) << out;
        picked += std::stoi((*it)[2]);
    }
    EXPECT_EQ(screens, 2) << out;
    EXPECT_GT(picked, 0) << "no piece picked up: the list shows nothing either way\n" << out;
    // The progress is saved: the next stage is 3.
    std::ifstream in(dir / "game" / "record_game517");
    ASSERT_TRUE(in) << "no record saved";
    nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.value("mgrChallengeGame", ""), "3");
    EXPECT_EQ(record.value("mgrChallengeGameCurShowStageId", ""), "3");
    fs::remove_all(dir);
}

TEST(ChallengeAutoplay, ALosingRunEndsOnWhatKillsWithItsCoinsAndTheStageStays) {
    e2e::fs::path dir = e2e::fs::temp_directory_path() / ("e2e_challenge_lose_" + std::to_string(::getpid()));
    e2e::fs::remove_all(dir);
    e2e::fs::create_directories(dir);
    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.runs = 2;
    child.style = AutoPlayer::Style::Lose;
    child.mode = AutoPlayer::Mode::Challenge;
    e2e::ChildRun r = child.run(dir / "child.log");
    ASSERT_EQ(r.status, 0) << r.log;
    // Both runs play stage 1: the lose screen's retry brings the same stage back.
    for (const char* run : {"1", "2"}) {
        std::smatch m;
        const std::regex lost(std::string("autoplay: run ") + run +
                              " challenge stage 1 lost coins (\\d+) frames (\\d+)");
        ASSERT_TRUE(std::regex_search(r.log, m, lost)) << r.log;
        EXPECT_GT(std::stoi(m[1]), 0) << "the run was lost before it held coins";
    }
    EXPECT_NE(r.log.find("2 runs, 0 won"), std::string::npos) << r.log;
    // The loss went through the revive offer, declined, to the lose screen.
    EXPECT_NE(r.log.find("ui://challengeRevive/PanelChallengeRevive"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("ui://game/PanelChallengeLoseGame"), std::string::npos) << r.log;
    std::ifstream in(child.dataDir / "game" / "record_game517");
    ASSERT_TRUE(in) << "no record saved";
    nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(record.is_object());
    // A loss keeps the stage.
    EXPECT_NE(record.value("mgrChallengeGame", "1"), "2");
    e2e::fs::remove_all(dir);
}
