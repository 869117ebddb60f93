// Cold start: the game executable, headless on the simulated clock, from exec until the main menu has
// opened (its log line), on a fresh data folder each time. Also the child's peak memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* kMainMenuOpened = "ui://main/PanelMain True";

// Runs the game until the main menu line appears (true) or the child ends; the child is then stopped.
bool bootOnce(const fs::path& game, const fs::path& data, long& peakKb) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::execl(game.c_str(), game.c_str(), "--headless", "--seed", "7", "--frames", "3000", "--data-dir",
                data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    bool seen = false;
    ssize_t n;
    while (!seen && (n = ::read(fds[0], buf, sizeof buf)) > 0) {
        out.append(buf, static_cast<size_t>(n));
        seen = out.find(kMainMenuOpened) != std::string::npos;
    }
    ::kill(pid, SIGKILL);
    ::close(fds[0]);
    int st = 0;
    struct rusage ru {};
    ::wait4(pid, &st, 0, &ru);
    peakKb = ru.ru_maxrss;
    return seen;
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

// Peak memory (max RSS) of a headless run of the scripted player over three stages.
void BM_PeakMemoryAutoplay3(benchmark::State& state) {
    fs::path game = fs::path(GR_BUILD_DIR) / "game";
    if (!fs::exists(game)) {
        state.SkipWithError("no game executable");
        return;
    }
    fs::path data = fs::temp_directory_path() / ("bench_autoplay_" + std::to_string(::getpid()));
    long peak = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        pid_t pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(game.c_str(), game.c_str(), "--headless", "--autoplay", "--stages", "3", "--seed", "1",
                    "--data-dir", data.c_str(), static_cast<char*>(nullptr));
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
BENCHMARK(BM_PeakMemoryAutoplay3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
