// The scripted player plays the packed game headless from the main menu with the default remote
// values: six normal stages in a row, each won, coins paid and the next stage entered and saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

TEST(Autoplay, WinsSixNormalStagesInARowFromTheMainMenu) {
    fs::path game = fs::path(GR_BUILD_DIR) / "game";
    ASSERT_TRUE(fs::exists(game)) << "no game executable at " << game;
    fs::path dir = fs::temp_directory_path() / ("gr_autoplay_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string cmd = game.string() + " --headless --autoplay --stages 6 --seed 1 --data-dir " +
                      dir.string() + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = ::pclose(p);
    EXPECT_EQ(status, 0) << out;
    for (int i = 1; i <= 6; ++i) {
        std::string won = "run " + std::to_string(i) + " stage " + std::to_string(i) + " won";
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
