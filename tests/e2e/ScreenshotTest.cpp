// `--screenshot F` writes the run's last frame whatever ends the run (the frame bound, the scripted
// player's quit), or fails with a message and a non-zero status when it cannot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/XvfbDisplay.h"
#include "e2e/GameChild.h"
#include "engine/res/Texture.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    const char* args;     // "{shot}" stands for the screenshot's path
    bool written;         // a PNG of the last frame, exit status 0
    const char* message;  // otherwise: what the game says on its error output
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Screenshot : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() {
        display_ = std::make_unique<XvfbDisplay>();
        if (!display_->start(skipWhy_)) display_.reset();
    }
    static void TearDownTestSuite() { display_.reset(); }
    static inline std::unique_ptr<XvfbDisplay> display_;
    static inline std::string skipWhy_;
};

// The game with args; its exit status, with stdout and stderr in out.
int runGame(const std::string& args, const fs::path& dir, std::string& out) {
    fs::path game = fs::path(GR_BUILD_DIR) / "game";
    if (!fs::exists(game)) return -1;
    std::string cmd = game.string() + " " + args + " --data-dir " + (dir / "data").string() + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int st = ::pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

TEST_P(Screenshot, LastFrameOrAMessage) {
    const Case& c = GetParam();
    if (!display_) GTEST_SKIP() << skipWhy_;
    fs::path dir = fs::temp_directory_path() /
                   ("e2e_screenshot_" + std::string(c.name) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "last.png";
    std::string args = c.args;
    if (auto at = args.find("{shot}"); at != std::string::npos) args.replace(at, 6, shot.string());
    std::string out;
    int status = runGame(args, dir, out);
    ASSERT_NE(status, -1) << "no game executable in " << GR_BUILD_DIR;
    if (c.written) {
        EXPECT_EQ(status, 0) << out;
        ASSERT_TRUE(fs::exists(shot)) << out;
        std::string error;
        auto image = engine::Texture::decode(e2e::readAll(shot), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width(), 576);
        EXPECT_EQ(image->height(), 1024);
        // A drawn frame, not an empty buffer: more than one colour.
        const auto& px = image->pixels();
        bool varied = false;
        for (size_t i = 4; i < px.size() && !varied; i += 4)
            varied = px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2];
        EXPECT_TRUE(varied) << "the screenshot is one flat colour";
    } else {
        EXPECT_NE(status, 0) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(shot));
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Screenshot,
    ::testing::Values(
        // The scripted player quits when its run is done, long before its frame bound (the same as a
        // --frames far past the run's end). One run drawn in a window takes about a minute.
        Case{"ScriptedRunEndsBeforeItsFrameBound",
             "--headless --autoplay --stages 1 --seed 3 --screenshot {shot}", true, ""},
        Case{"FrameBound", "--headless --frames 120 --screenshot {shot}", true, ""},  // the main menu
        Case{"NoFrameDrawn", "--headless --frames 0 --screenshot {shot}", false, "no screenshot written"},
        Case{"UnwritablePath", "--headless --frames 5 --screenshot /nonexistent-folder/last.png", false,
             "no screenshot written"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
