// The game executable as a child process on a temporary data folder: first boot, restarts (clean and
// after SIGKILL) and a damaged record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* kMainMenuOpened = "打开:ui://main/PanelMain True";
const char* kRecordFile = "game/record_game517";

// A file that cannot be opened gives an empty string, not an error. The kill test relies on this
// while it polls for a log and a record that may not exist yet.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct GameRun {
    int status = -1;  // exit code, or 128 + signal
    std::string log;
};

// Each test gets its own folder, and each boot within a test uses the same "data" folder below it,
// which is what makes a second boot a restart. A run goes through spawn, then waitFor, and its log
// is read once the process has ended.
class BootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_ = fs::path(GR_BUILD_DIR) / "game";
        ASSERT_TRUE(fs::exists(game_)) << "no game executable at " << game_;
        dir_ = fs::temp_directory_path() / ("e2e_boot_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    pid_t spawn(const std::vector<std::string>& extra, const fs::path& logPath) {
        std::vector<std::string> args = {game_.string(),          "--headless", "--seed", "7", "--data-dir",
                                         (dir_ / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_t pid = ::fork();
        if (pid == 0) {
            FILE* f = std::freopen(logPath.c_str(), "w", stdout);
            // The forked child leaves with _exit, so it does not run the test program's exit
            // handlers or flush output buffers copied from it. Status 126 means the log could not
            // be opened, 127 that the game could not be executed.
            if (!f) ::_exit(126);
            ::dup2(::fileno(stdout), 2);
            // The pointers refer to the strings in args, which must stay unchanged until execv.
            // The list has to end with a null pointer.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }
    // Polls every 20 ms, since waitpid with WNOHANG returns 0 while the child still runs. Past the
    // limit the child is killed and then waited for once more, so no zombie process is left.
    static int waitFor(pid_t pid, int seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int st = 0;
        while (::waitpid(pid, &st, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &st, 0);
                // Neither an exit code (0 to 255) nor 128 plus a signal can be -1, so a timeout
                // stays distinct.
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    // The limit of 90 seconds covers a game that hangs before it reaches its frame count. Each
    // boot writes a log of its own, numbered by runs_.
    GameRun boot(long frames = 400) {
        fs::path logPath = dir_ / ("run" + std::to_string(runs_++) + ".log");
        pid_t pid = spawn({"--frames", std::to_string(frames)}, logPath);
        GameRun r;
        r.status = waitFor(pid, 90);
        r.log = readAll(logPath);
        return r;
    }
    // A missing or cut-off record gives a discarded value instead of an exception, so callers
    // check is_object() before using it.
    nlohmann::json record() {
        return nlohmann::json::parse(readAll(dir_ / "data" / kRecordFile), nullptr, false);
    }

    fs::path game_, dir_;
    int runs_ = 0;
};

TEST_F(BootTest, FreshDataFolderBootsToTheMainMenuAndWritesARecord) {
    GameRun r = boot();
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find(kMainMenuOpened), std::string::npos) << r.log;
    auto rec = record();
    ASSERT_TRUE(rec.is_object()) << readAll(dir_ / "data" / kRecordFile);
    EXPECT_EQ(rec.value("__version__", ""), "1");
}

// Coins and every other member of the record survive a restart on the same data folder.
TEST_F(BootTest, RestartKeepsCoinsAndTheRestOfTheRecord) {
    ASSERT_EQ(boot().status, 0);
    auto first = record();
    ASSERT_TRUE(first.is_object());
    // items_data is a string holding JSON of its own, so it is parsed here, changed, and put back
    // with dump().
    auto items = nlohmann::json::parse(first.value("items_data", "{}"), nullptr, false);
    ASSERT_TRUE(items.is_object() && items.contains("2")) << first.dump();
    items["2"]["amount"] = 4321;
    first["items_data"] = items.dump();
    first["e2e_marker"] = "kept";
    {
        // The inner block closes the stream, so the whole text is on disk before the next boot
        // reads it.
        std::ofstream out(dir_ / "data" / kRecordFile, std::ios::binary | std::ios::trunc);
        out << first.dump();
    }
    GameRun r = boot();
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find(kMainMenuOpened), std::string::npos);
    EXPECT_EQ(r.log.find("重置存档"), std::string::npos) << "the second run reset the record:\n" << r.log;
    auto second = record();
    EXPECT_EQ(second.value("e2e_marker", ""), "kept");
    auto after = nlohmann::json::parse(second.value("items_data", "{}"), nullptr, false);
    EXPECT_EQ(after["2"].value("amount", -1), 4321) << second.dump();
}

TEST_F(BootTest, KilledMidRunRestartsWithItsRecord) {
    fs::path logPath = dir_ / "killed.log";
    // The game must still be running when the kill comes, hence the large frame count. Had it
    // ended by itself, the WIFSIGNALED check below would fail.
    pid_t pid = spawn({"--realtime", "--frames", "100000"}, logPath);
    // Killed once the main menu is open and a flush has put the record on disk (whole: it parses).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits until both conditions hold, for at most 60 seconds. Running out of time is not
    // reported here: the record check and the second boot have to show it.
    while ((readAll(logPath).find(kMainMenuOpened) == std::string::npos || !record().is_object()) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(pid, SIGKILL);
    int st = 0;
    ::waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st));
    // Read only after the killed process has been reaped, so nothing can still be writing to the
    // file.
    auto before = record();
    ASSERT_TRUE(before.is_object()) << readAll(logPath);

    GameRun r = boot();
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find(kMainMenuOpened), std::string::npos);
    EXPECT_EQ(r.log.find("重置存档"), std::string::npos) << r.log;
}

// A damaged record is kept aside and the game starts on a fresh one.
TEST_F(BootTest, DamagedRecordStartsAfreshAndIsKeptAside) {
    ASSERT_EQ(boot().status, 0);
    // The text stops where the value of "coin" should follow, so it is not valid JSON.
    const std::string junk = "{\"__version__\":\"1\",\"coin\":";
    {
        std::ofstream out(dir_ / "data" / kRecordFile, std::ios::binary | std::ios::trunc);
        out << junk;
    }
    GameRun r = boot();
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find(kMainMenuOpened), std::string::npos) << r.log;
    // The copy kept aside must match the junk byte for byte, while a new, valid record stands in
    // its place.
    EXPECT_EQ(readAll(dir_ / "data" / (std::string(kRecordFile) + ".damaged")), junk);
    EXPECT_TRUE(record().is_object());
}

// A record that cannot be saved: the headless run says so and exits non-zero.
TEST_F(BootTest, AFailedLastSaveEndsAHeadlessRunNonZero) {
    // The record's temporary file is a folder, so every write of the record fails.
    fs::create_directories(dir_ / "data" / (std::string(kRecordFile) + ".tmp"));
    GameRun r = boot(200);
    // The main menu line is checked too, so the failed save shows in the exit status without
    // having stopped the game from running.
    EXPECT_EQ(r.status, 4) << r.log;
    EXPECT_NE(r.log.find("the last save failed"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(kMainMenuOpened), std::string::npos) << r.log;
}

// No content, or a content folder without its manifest: a clear error at start, no window.
TEST_F(BootTest, MissingOrEmptyContentIsAClearError) {
    fs::create_directories(dir_ / "empty");
    // "nowhere" is never created, while "empty" exists with nothing in it, so both kinds of bad
    // folder are tried.
    for (fs::path content : {dir_ / "nowhere", dir_ / "empty"}) {
        SCOPED_TRACE(content.string());
        // Both rounds use this one log. spawn opens it with "w", which empties it, so the second
        // round cannot match text left by the first.
        fs::path logPath = dir_ / "content.log";
        GameRun r;
        r.status = waitFor(spawn({"--content-dir", content.string(), "--frames", "10"}, logPath), 30);
        r.log = readAll(logPath);
        EXPECT_EQ(r.status, 2) << r.log;
        EXPECT_NE(r.log.find("game: "), std::string::npos) << r.log;
        // The message has to name the folder that was given, not just report an error.
        EXPECT_NE(r.log.find(content.string()), std::string::npos) << r.log;
    }
}

}  // namespace
