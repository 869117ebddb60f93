// Long play stays flat: the resident memory of a headless game after 300 scripted arena runs against
// after 10, each count in a fresh child process. The counters are the two figures in MB and their
// difference, as read, and again once the allocator has handed its free pages back (malloc_trim):
// as read, the figure also holds the pages freed since the densest run's peak, which the allocator
// keeps; trimmed, it is what the game still holds. The goal is a trimmed difference within 2 MB.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DensestStage.h"
#include "app/AutoPlayer.h"
#include "engine/core/Engine.h"

namespace {

namespace fs = std::filesystem;

double residentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Resident {
    double read = -1;
    double trimmed = -1;
};

// Resident MB after runs arena runs played in a child; negative when they did not all end.
Resident afterRuns(int runs) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        fs::path data = fs::temp_directory_path() / ("bench_long_arena_" + std::to_string(::getpid()));
        fs::remove_all(data);
        double mb = -1, trimmed = -1;
        if (densest::bootToMenu(data, "1", [] {}).empty()) {
            auto& engine = engine::Engine::instance();
            AutoPlayer::start(runs, AutoPlayer::Style::Win, AutoPlayer::Mode::Arena);
            for (long f = 0; f < 60L * 60 * 20 * runs && !AutoPlayer::finished(); ++f)
                engine.step(1.0 / 60.0);
            if (AutoPlayer::finished()) {
                mb = residentMb();
                ::malloc_trim(0);
                trimmed = residentMb();
            }
        }
        fs::remove_all(data);
        std::string out = std::to_string(mb) + " " + std::to_string(trimmed);
        if (::write(fds[1], out.data(), out.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[64] = {};
    ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Resident r;
    if (n <= 0 || std::sscanf(buf, "%lf %lf", &r.read, &r.trimmed) != 2) return {};
    return r;
}

void BM_ArenaRunsMemory(benchmark::State& state) {
    Resident ten, many;
    for (auto _ : state) {
        ten = afterRuns(10);
        many = afterRuns(300);
    }
    if (ten.read < 0 || many.read < 0) state.SkipWithError("the arena runs did not all end");
    state.counters["rss_after_10_MB"] = ten.read;
    state.counters["rss_after_300_MB"] = many.read;
    state.counters["growth_MB"] = many.read - ten.read;
    state.counters["trimmed_after_10_MB"] = ten.trimmed;
    state.counters["trimmed_after_300_MB"] = many.trimmed;
    state.counters["trimmed_growth_MB"] = many.trimmed - ten.trimmed;
}
BENCHMARK(BM_ArenaRunsMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
