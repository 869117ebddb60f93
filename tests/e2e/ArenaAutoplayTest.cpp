// The scripted player plays two arena runs headless from the main menu on the packed content: the
// first beats a boss and takes its pick, each run raises three weapon kinds or more, a carrier's weapon
// squad comes and leaves after its time, each run ends with one game over, and the best score is on disk
// and survives a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string runGame(const std::string& args, int& status) {
    fs::path game = fs::path(GR_BUILD_DIR) / "game";
    std::string cmd = game.string() + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return "";
    }
    std::string out;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    status = ::pclose(p);
    return out;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

int bestOnDisk(const fs::path& dir) {
    std::ifstream in(dir / "game" / "record_game517");
    nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object()) return -1;
    auto info = nlohmann::json::parse(record.value("mgrChallengeVedIdovGameSaveInfo", ""), nullptr, false);
    return info.is_object() ? info.value("gotMaxScore", -1) : -1;
}

}  // namespace

TEST(ArenaAutoplay, TwoRunsFromTheMainMenuAndTheBestSurvivesARestart) {
    ASSERT_TRUE(fs::exists(fs::path(GR_BUILD_DIR) / "game"));
    fs::path dir = fs::temp_directory_path() / ("gr_arena_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    int status = 0;
    std::string out = runGame("--headless --autoplay --mode arena --stages 2 --seed 4 --data-dir " + dir.string(), status);
    EXPECT_EQ(status, 0) << out;
    std::regex line(R"(autoplay: run (\d) arena stage 2001 (won|lost) coins \d+ frames \d+ score=(\d+) best=(\d+) bosses=(\d+) weapons=(\d) squads=(\d+)/(\d+) overs=(\d+) squadFrames=(\d+))");
    std::smatch m;
    std::string rest = out;
    int runs = 0, best = 0, firstBosses = -1, squadsGone = 0;
    while (std::regex_search(rest, m, line)) {
        ++runs;
        best = std::max(best, std::stoi(m[4]));
        EXPECT_GE(std::stoi(m[4]), std::stoi(m[3]));
        if (runs == 1) firstBosses = std::stoi(m[5]);
        EXPECT_GE(std::stoi(m[6]), 3) << m[0];
        EXPECT_EQ(std::stoi(m[9]), 1) << m[0];
        // A squad that left stood its ten seconds (a pick may hold the run a while longer).
        squadsGone += std::stoi(m[8]);
        if (std::stoi(m[8]) > 0) {
            EXPECT_GE(std::stoi(m[10]), 590) << m[0];
            EXPECT_LE(std::stoi(m[10]), 1200) << m[0];
        }
        rest = m.suffix();
    }
    ASSERT_EQ(runs, 2) << out;
    EXPECT_GE(squadsGone, 1) << out;
    EXPECT_GE(firstBosses, 1) << out;
    // The after-boss pick was taken, and each run ended once (one end-of-stage report each).
    EXPECT_NE(out.find("---> on_click_buttonItem"), std::string::npos);
    EXPECT_EQ(occurrences(out, R"("levelComplete","52001")"), 2u) << out;
    EXPECT_EQ(occurrences(out, R"("levelStart","52001")"), 2u);
    EXPECT_EQ(bestOnDisk(dir), best);

    out = runGame("--headless --autoplay --mode arena --stages 1 --seed 9 --data-dir " + dir.string(), status);
    EXPECT_EQ(status, 0) << out;
    ASSERT_TRUE(std::regex_search(out, m, line)) << out;
    EXPECT_GE(std::stoi(m[4]), best);
    EXPECT_GE(bestOnDisk(dir), best);
    fs::remove_all(dir);
}
