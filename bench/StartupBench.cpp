// Cold start: the game executable, headless on the simulated clock, from exec until the main menu has
// opened (its log line), on a fresh data folder each time. Also the child's peak memory.
// Each mode's first running frame: this program execs itself as the game (`--as-game <mode> <game
// options>`: GameApp::run with a hook that prints "RUNNING" on the first frame the mode's run is on),
// the scripted player going through the menus; timed from exec to that line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/normal/mgrGame.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace fs = std::filesystem;

namespace {

const char* kMainMenuOpened = "ui://main/PanelMain True";

// Execs args[0] with args and reads its output (stderr too when withErrors) until marker appears (true)
// or the child ends; the child is then stopped. peakKb: its peak memory.
bool runUntil(std::vector<std::string> args, const std::string& marker, bool withErrors, long& peakKb) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(withErrors ? fds[1] : ::open("/dev/null", O_WRONLY), 2);
        ::close(fds[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    bool seen = false;
    ssize_t n;
    while (!seen && (n = ::read(fds[0], buf, sizeof buf)) > 0) {
        out.append(buf, static_cast<size_t>(n));
        seen = out.find(marker) != std::string::npos;
    }
    ::kill(pid, SIGKILL);
    ::close(fds[0]);
    int st = 0;
    struct rusage ru {};
    ::wait4(pid, &st, 0, &ru);
    peakKb = ru.ru_maxrss;
    return seen;
}

// Runs the game until the main menu line appears (true) or the child ends.
bool bootOnce(const fs::path& game, const fs::path& data, long& peakKb) {
    return runUntil({game.string(), "--headless", "--seed", "7", "--frames", "3000", "--data-dir", data.string()},
                    kMainMenuOpened, true, peakKb);
}

void BM_ColdStartToMainMenu(benchmark::State& state) {
    fs::path game = fs::path(GR_BUILD_DIR) / "game";
    if (!fs::exists(game)) {
        state.SkipWithError("no game executable");
        return;
    }
    fs::path data = fs::temp_directory_path() / ("bench_boot_" + std::to_string(::getpid()));
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        state.ResumeTiming();
        long kb = 0;
        if (!bootOnce(game, data, kb)) state.SkipWithError("the main menu never opened");
        peak = std::max(peak, kb);
    }
    fs::remove_all(data);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_ColdStartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

// Peak memory (max RSS) of a headless run of the scripted player with the given options.
void peakMemoryOfAutoplay(benchmark::State& state, std::vector<std::string> options) {
    fs::path game = fs::path(GR_BUILD_DIR) / "game";
    if (!fs::exists(game)) {
        state.SkipWithError("no game executable");
        return;
    }
    fs::path data = fs::temp_directory_path() / ("bench_autoplay_" + std::to_string(::getpid()));
    std::vector<std::string> args = {game.string(), "--headless", "--autoplay", "--seed", "1", "--data-dir",
                                     data.string()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    long peak = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        pid_t pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int st = 0;
        struct rusage ru {};
        ::wait4(pid, &st, 0, &ru);
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) state.SkipWithError("the scripted run failed");
        peak = std::max(peak, static_cast<long>(ru.ru_maxrss));
    }
    fs::remove_all(data);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

// Three normal stages.
void BM_PeakMemoryAutoplay3(benchmark::State& state) { peakMemoryOfAutoplay(state, {"--stages", "3"}); }
BENCHMARK(BM_PeakMemoryAutoplay3)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every mode in one process: three normal stages, two challenge stages, an arena run, three bonus entries.
void BM_PeakMemoryAllModes(benchmark::State& state) { peakMemoryOfAutoplay(state, {"--mode", "all"}); }
BENCHMARK(BM_PeakMemoryAllModes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Whether a mode's run is on this frame.
bool running(const std::string& mode) {
    if (mode == "challenge") return mgrChallengeGame::bStart && !mgrChallengeGame::bChallengeVedIdov;
    if (mode == "arena") return mgrChallengeVedIdovGame::bStart;
    if (mode == "bonus") return mgrChallengeEasterEggGame::bStart;
    return mgrGame::bStart;
}

// The game's options for a mode's scripted run.
std::vector<std::string> modeOptions(const std::string& mode) {
    if (mode == "challenge" || mode == "arena") return {"--mode", mode};
    if (mode == "bonus") return {"--bonus-stage", "2"};
    return {};
}

// Execs this program as the game on a mode; true when its first running frame came (the time in ms).
bool firstRunningFrame(const std::string& self, const std::string& mode, const fs::path& data, double& ms) {
    std::vector<std::string> args = {self, "--as-game", mode, "--headless", "--autoplay", "--stages", "1",
                                     "--seed", "7", "--frames", "20000", "--data-dir", data.string(),
                                     "--content-dir", std::string(GR_BUILD_DIR) + "/content"};
    for (auto& o : modeOptions(mode)) args.push_back(o);
    auto t0 = std::chrono::steady_clock::now();
    long kb = 0;
    bool seen = runUntil(args, "RUNNING\n", false, kb);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return seen;
}

std::string selfPath;

void BM_FirstRunningFrame(benchmark::State& state, std::string mode) {
    fs::path data = fs::temp_directory_path() / ("bench_first_" + mode + "_" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(data);
        double ms = 0;
        if (!firstRunningFrame(selfPath, mode, data, ms)) {
            state.SkipWithError(("no running frame of " + mode).c_str());
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    fs::remove_all(data);
}

// As the game: prints RUNNING once, on the first frame the mode's run is on.
int asGame(const std::string& mode, int argc, char** argv) {
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [mode] {
        static bool said = false;
        if (said || !running(mode)) return;
        said = true;
        std::printf("RUNNING\n");
        std::fflush(stdout);
    });
    return GameApp::run(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--as-game") {
        std::string mode = argv[2];
        std::vector<char*> rest = {argv[0]};
        for (int i = 3; i < argc; ++i) rest.push_back(argv[i]);
        rest.push_back(nullptr);
        return asGame(mode, static_cast<int>(rest.size()) - 1, rest.data());
    }
    selfPath = fs::canonical("/proc/self/exe").string();
    for (const char* mode : {"normal", "challenge", "arena", "bonus"})
        benchmark::RegisterBenchmark(("BM_FirstRunningFrame/" + std::string(mode)).c_str(), BM_FirstRunningFrame,
                                     std::string(mode))
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
