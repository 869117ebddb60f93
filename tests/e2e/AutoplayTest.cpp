// The scripted player plays the packed game headless from the main menu: three normal stages in a
// row, each won, coins paid and the next stage entered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(Autoplay, WinsThreeNormalStagesInARowFromTheMainMenu) {
    fs::path dir = fs::temp_directory_path() / ("gr_autoplay_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string cmd = (fs::path(GR_BUILD_DIR) / "game").string() +
                      " --headless --autoplay --stages 3 --seed 1 --data-dir " + dir.string() +
                      " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = ::pclose(p);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("run 1 stage 1 won"), std::string::npos) << out;
    EXPECT_NE(out.find("run 2 stage 2 won"), std::string::npos) << out;
    EXPECT_NE(out.find("run 3 stage 3 won"), std::string::npos) << out;
    EXPECT_NE(out.find("3 runs, 3 won"), std::string::npos) << out;
    // The progress is saved: the record names the stage after the three won ones.
    EXPECT_TRUE(fs::exists(dir / "game" / "record_game517"));
    fs::remove_all(dir);
}
