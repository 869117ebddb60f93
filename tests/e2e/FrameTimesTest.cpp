// The window, asked with --frame-times, logs its frames' times at exit: one line with the count, the
// median, the 99th percentile and the frames over 16.67 ms and the wall time; without the option it logs
// none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "app/XvfbDisplay.h"

namespace fs = std::filesystem;

namespace {
std::string runGame(const std::string& args, int& status) {
    // The window's system driver unloads its module before the leak check runs, so what it keeps
    // cannot be matched by the suppression list; this test reads the frame times, not leaks.
    std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 " + (fs::path(GR_BUILD_DIR) / "game").string() + " " + args + " 2>&1";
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
}  // namespace

TEST(FrameTimes, TheWindowLogsItsFrameTimesAtExitWhenAsked) {
    static XvfbDisplay display;
    std::string why;
    if (!display.start(why)) GTEST_SKIP() << why;
    fs::path dir = fs::temp_directory_path() / ("gr_frametimes_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    int status = 0;
    std::string out = runGame("--frames 90 --frame-times --seed 3 --data-dir " + dir.string(), status);
    EXPECT_EQ(status, 0) << out;
    std::smatch m;
    std::regex line(
        R"(frame times: (\d+) frames, p50 ([0-9.]+) ms, p99 ([0-9.]+) ms, (\d+) over 16\.67 ms, in ([0-9.]+) s \(([0-9.]+) fps\))");
    ASSERT_TRUE(std::regex_search(out, m, line)) << out;
    EXPECT_EQ(std::stoi(m[1]), 90);
    double p50 = std::stod(m[2]), p99 = std::stod(m[3]);
    EXPECT_GT(p50, 0);
    EXPECT_LE(p50, p99);
    EXPECT_LE(std::stoi(m[4]), 90);
    // Paced to 60 fps: 90 frames take about 1.5 s, never much less.
    EXPECT_GE(std::stod(m[5]), 1.3);

    out = runGame("--frames 10 --seed 3 --data-dir " + dir.string(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("frame times:"), std::string::npos) << out;
    fs::remove_all(dir);
}
