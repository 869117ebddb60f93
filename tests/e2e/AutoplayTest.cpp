// The scripted player plays the packed game headless from the main menu with the default remote
// values: six normal stages in a row, each won, coins paid and the next stage entered and saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/GameChild.h"

namespace fs = std::filesystem;

TEST(Autoplay, WinsSixNormalStagesInARowFromTheMainMenu) {
    fs::path dir = fs::temp_directory_path() / ("gr_autoplay_" + std::to_string(::getpid()));
    std::string out;
    int status = e2e::runGame("--headless --autoplay --stages 6 --seed 1", dir, out);
    ASSERT_NE(status, -1) << "no game executable in " << GR_BUILD_DIR;
    EXPECT_EQ(status, 0) << out;
    for (int i = 1; i <= 6; ++i) {
        std::string won = "run " + std::to_string(i) + " normal stage " + std::to_string(i) + " won";
        EXPECT_NE(out.find(won), std::string::npos) << won << "\n" << out;
    }
    EXPECT_NE(out.find("6 runs, 6 won"), std::string::npos) << out;
    // The progress is saved: the record names the stage after the six won ones.
    std::ifstream in(dir / "game" / "record_game517");
    ASSERT_TRUE(in) << "no record saved";
    nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.value("mgrGame", ""), "7");
    EXPECT_EQ(record.value("mgrGameCurShowStageId", ""), "7");
    fs::remove_all(dir);
}
