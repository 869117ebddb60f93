#pragma once
// The whole game in a forked child of the test: the packed content, a temporary data folder, headless
// frames of 1/60 s, an optional SDK backend of the test's own and the scripted player. The child's
// output goes to a log file; a crash shows as a signal in the status instead of ending the test.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/EngineSetup.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "framework/data/FileRecord.h"
#include "framework/services/KVSDKBridge.h"

namespace e2e {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The packed game executable run with args and a fresh data folder dir; its stdout in out, its exit status
// returned (-1 when it could not start).
inline int runGame(const std::string& args, const fs::path& dir, std::string& out) {
    fs::path game = fs::path(GR_BUILD_DIR) / "game";
    if (!fs::exists(game)) return -1;
    fs::remove_all(dir);
    std::string cmd = game.string() + " " + args + " --data-dir " + dir.string() + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    return ::pclose(p);
}

// SIGKILL from inside the child as a player's kill comes: after the time that passed in play. Headless
// frames run far faster than real time, so the writer thread first gets the moment those frames stand
// for to put down what the timer handed it.
inline void killAfterSaving() {
    FileRecord::waitForWrites();
    ::kill(::getpid(), SIGKILL);
}

struct ChildRun {
    int status = -1;  // exit code, 128 + signal, or -1 when it overran its bound
    std::string log;
};

struct GameChild {
    fs::path dataDir;
    std::string contentDir;  // empty: the packed content next to the test program
    int runs = 1;
    AutoPlayer::Style style = AutoPlayer::Style::Win;
    int bonusStage = 0;  // 1 or 2: the scripted player plays that bonus stage
    AutoPlayer::Mode mode = AutoPlayer::Mode::Normal;
    long frameBound = 60L * 60 * 5;
    int secondsBound = 90;
    // Made in the child, before start-up; null keeps the in-process backend.
    std::function<std::unique_ptr<KVSDKBridge>()> backend;
    // Runs in the child before the first frame (bus listeners that print facts, say).
    std::function<void()> before;
    // Off: nobody plays unless `before` scripts it; the child ends when the game quits (status 0).
    bool autoplay = true;
    // Of the random source, set before start-up.
    uint64_t seed = 7;

    ChildRun run(const fs::path& logPath) const {
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = ::fork();
        if (pid == 0) {
            if (!std::freopen(logPath.c_str(), "w", stdout)) ::_exit(126);
            ::dup2(::fileno(stdout), 2);
            ::_exit(play());
        }
        ChildRun r;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(secondsBound);
        int st = 0;
        while (::waitpid(pid, &st, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &st, 0);
                st = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (st != -1) r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        r.log = readAll(logPath);
        return r;
    }

  private:
    int play() const {
        AppOptions opt;
        opt.headless = true;
        opt.dataDir = dataDir.string();
        opt.contentDir = contentDir;
        auto& engine = engine::Engine::instance();
        engine.random().setSeed(seed);
        EngineSetup::start(opt, false);
        EngineSetup::setScreenSize(576, 1024);
        GameApp::startGame(backend ? backend() : nullptr);
        if (before) before();
        if (autoplay) AutoPlayer::start(runs, style, mode, bonusStage);
        for (long f = 0; f < frameBound && !engine.quitRequested(); ++f) engine.step(1.0 / 60.0);
        FileRecord::flush();
        std::fflush(stdout);
        if (!autoplay) return engine.quitRequested() ? 0 : 3;
        return AutoPlayer::finished() ? 0 : 3;
    }
};

}  // namespace e2e
