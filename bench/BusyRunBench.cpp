// Each mode's run at its busiest (bench/BusyModes.h: what each run plays), every frame timed: the game
// logic (Input to EndOfFrame, no Render phase, less the scripted player's hook) and the whole headless
// step. The figures are the frames whose load is within 10% of the run's peak: bullets + standing
// pillars (shown or not yet) + followers in the normal and bonus runs; projectiles in flight + standing
// enemies + bell ghosts in the challenge runs; in the arena, the frames with the boss on the lane (all
// of them when it never came) whose rolling balls are within 10% of the peak. The normal run plays in
// this process, the others each in a child process of its own (each boots a fresh game).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BusyFrames.h"
#include "BusyModes.h"
#include "engine/core/Engine.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

namespace {

constexpr int kPhases = static_cast<int>(engine::FramePhase::Render);

struct Frame {
    double logicMs = 0, stepMs = 0, playerMs = 0;
    int bullets = 0, pillars = 0, followers = 0;
    int boss = 0;
    long index = 0;                // the frame of the run
    double phaseMs[kPhases] = {};  // Input .. EndOfFrame
    int load() const { return bullets + pillars + followers; }
};

// An arena frame's load: its rolling balls.
struct ArenaFrame : Frame {
    int load() const { return pillars; }
};

struct BusyRun {
    std::string stage;
    densest::Density density;
    std::vector<Frame> busy;  // the frames near the peak
    Frame peak;
    std::string error;
};

// The frame's game logic and the whole step around each step. The scripted player's own hook
// (LateUpdate, order 100) is the player, not the game: left out.
struct FrameClock {
    clk::time_point logicStart, logicEnd, playerStart, playerEnd;
    clk::time_point phaseStart[kPhases];
    void install() {
        auto& engine = engine::Engine::instance();
        for (int p = 1; p < kPhases; ++p)
            engine.addHook(
                static_cast<engine::FramePhase>(p), [this, p] { phaseStart[p] = clk::now(); }, INT_MIN);
        engine.addHook(
            engine::FramePhase::Input, [this] { logicStart = clk::now(); }, INT_MIN);
        engine.addHook(
            engine::FramePhase::EndOfFrame, [this] { logicEnd = clk::now(); }, INT_MAX);
        engine.addHook(
            engine::FramePhase::LateUpdate, [this] { playerStart = clk::now(); }, 99);
        engine.addHook(
            engine::FramePhase::LateUpdate, [this] { playerEnd = clk::now(); }, 101);
    }
    // Each phase's share of the frame (Input .. EndOfFrame), in milliseconds.
    std::string phases() const {
        Frame fr;
        fill(fr, logicStart, logicEnd);
        return phasesOf(fr);
    }
    static std::string phasesOf(const Frame& fr) {
        static const char* names[kPhases] = {"input",   "completions", "preupdate", "timers",    "update",
                                             "physics", "lateupdate",  "tweens",    "endofframe"};
        std::string out;
        for (int p = 0; p < kPhases; ++p) {
            char buf[48];
            std::snprintf(buf, sizeof buf, " %s %.2f", names[p], fr.phaseMs[p]);
            out += buf;
        }
        return out;
    }
    void fill(Frame& fr, clk::time_point t0, clk::time_point t1) const {
        fr.stepMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        fr.playerMs = std::chrono::duration<double, std::milli>(playerEnd - playerStart).count();
        fr.logicMs = std::chrono::duration<double, std::milli>(logicEnd - logicStart).count() - fr.playerMs;
        for (int p = 0; p < kPhases; ++p) {
            clk::time_point a = p == 0 ? logicStart : phaseStart[p];
            clk::time_point b = p + 1 < kPhases ? phaseStart[p + 1] : logicEnd;
            fr.phaseMs[p] = std::chrono::duration<double, std::milli>(b - a).count();
        }
    }
};

// With --spikes, each run's slowest frames by their logic are written to stderr: the frame, its load,
// its phases and its start on the monotonic clock (to match a profile's samples); then the slowest
// of the frames each run's figures are made of.
bool spikes = false;

struct Spike {
    double logicMs;
    long frame;
    int load;
    double startS;
    std::string phases;
};

// Plays the mode's run and times every frame that counts (from the run's start).
std::vector<Frame> playMode(busy::Run& run, std::string& error) {
    std::vector<Frame> frames;
    fs::path data = fs::temp_directory_path() / ("bench_busy_" + std::to_string(::getpid()));
    fs::remove_all(data);
    error = run.boot(data, [] {});
    if (!error.empty()) return frames;
    auto& engine = engine::Engine::instance();
    FrameClock clock;
    clock.install();
    std::vector<Spike> worst;
    for (long i = 0; i < run.maxFrames() && !run.finished(); ++i) {
        run.before();
        auto t0 = clk::now();
        engine.step(1.0 / 60.0);
        auto t1 = clk::now();
        busy::Load load;
        if (!run.after(load)) continue;
        Frame fr;
        clock.fill(fr, t0, t1);
        fr.index = i;
        fr.bullets = load.bullets;
        fr.pillars = load.pillars;
        fr.followers = load.followers;
        fr.boss = load.boss;
        frames.push_back(fr);
        if (spikes) {
            worst.push_back(Spike{fr.logicMs, i, busy::loadOf(run.mode(), load),
                                  std::chrono::duration<double>(t0.time_since_epoch()).count(),
                                  clock.phases()});
            std::sort(worst.begin(), worst.end(),
                      [](const Spike& a, const Spike& b) { return a.logicMs > b.logicMs; });
            if (worst.size() > 12) worst.pop_back();
        }
    }
    for (const auto& w : worst)
        std::fprintf(stderr, "spike %s frame %ld load %d logic %.2f ms at %.6f:%s\n",
                     busy::nameOf(run.mode()), w.frame, w.load, w.logicMs, w.startS, w.phases.c_str());
    fs::remove_all(data);
    return frames;
}

BusyRun playDensestStage(bool bonusRun) {
    BusyRun out;
    busy::Mode mode = bonusRun ? busy::Mode::Bonus : busy::Mode::Normal;
    busy::Run run(mode);
    std::vector<Frame> frames = playMode(run, out.error);
    out.stage = run.stage();
    out.density = run.density();
    if (!out.error.empty()) return out;
    if (frames.empty()) {
        out.error = "the run never started";
        return out;
    }
    out.busy = nearPeak(frames, out.peak);
    return out;
}

// In the child: an arena run at its busiest; every frame of the run.
std::vector<Frame> playArena() {
    busy::Run run(busy::Mode::Arena);
    std::string error;
    return playMode(run, error);
}

// Runs play in a child process (each boots a fresh game) and returns the frames it measured.
template <class Play>
std::vector<Frame> inChild(Play play) {
    std::vector<Frame> frames;
    int fds[2];
    if (::pipe(fds) != 0) return frames;
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        for (const Frame& fr : play()) {
            out += std::to_string(fr.logicMs) + " " + std::to_string(fr.stepMs) + " " +
                   std::to_string(fr.playerMs) + " " + std::to_string(fr.bullets) + " " +
                   std::to_string(fr.pillars) + " " + std::to_string(fr.followers) + " " +
                   std::to_string(fr.boss) + " " + std::to_string(fr.index);
            for (double p : fr.phaseMs) out += " " + std::to_string(p);
            out += "\n";
        }
        for (size_t at = 0; at < out.size();) {
            ssize_t n = ::write(fds[1], out.data() + at, out.size() - at);
            if (n <= 0) ::_exit(3);
            at += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        Frame fr;
        int used = 0;
        if (std::sscanf(text.c_str() + at, "%lf %lf %lf %d %d %d %d %ld%n", &fr.logicMs, &fr.stepMs,
                        &fr.playerMs, &fr.bullets, &fr.pillars, &fr.followers, &fr.boss, &fr.index,
                        &used) == 8) {
            const char* p = text.c_str() + at + used;
            for (double& ph : fr.phaseMs) {
                char* next = nullptr;
                ph = std::strtod(p, &next);
                p = next;
            }
            frames.push_back(fr);
        }
        at = end + 1;
    }
    return frames;
}

BusyRun bonusInChild() {
    BusyRun out;
    out.stage = densest::bonusStage(out.density);
    std::vector<Frame> busy = inChild([] { return playDensestStage(true).busy; });
    if (busy.empty()) {
        out.error = "the bonus run never started";
        return out;
    }
    // The child sends the busy frames only: their peak is the run's.
    out.busy = busy;
    nearPeak(busy, out.peak);
    return out;
}

BusyRun arenaInChild() {
    BusyRun out;
    out.stage = mgrChallengeVedIdovGame::STAGE_ID;
    std::vector<Frame> all = inChild(playArena);
    std::vector<ArenaFrame> frames, withBoss;
    for (const Frame& fr : all) {
        frames.push_back(ArenaFrame{fr});
        if (fr.boss) withBoss.push_back(ArenaFrame{fr});
    }
    if (frames.empty()) {
        out.error = "the arena run never started";
        return out;
    }
    ArenaFrame peak;
    for (const auto& fr : nearPeak(withBoss.empty() ? frames : withBoss, peak)) out.busy.push_back(fr);
    out.peak = peak;
    return out;
}

// In the child: plays the challenge stage from the lobby; every frame of the run.
std::vector<Frame> playChallengeStage(bool armed) {
    busy::Run run(armed ? busy::Mode::ArmedChallenge : busy::Mode::Challenge);
    std::string error;
    return playMode(run, error);
}

BusyRun playChallenge(bool armed) {
    BusyRun out;
    out.stage = densest::challengeStage(out.density);
    if (out.stage.empty()) {
        out.error = "no challenge stage table";
        return out;
    }
    std::vector<Frame> frames = inChild([&] { return playChallengeStage(armed); });
    if (frames.empty()) {
        out.error = "the challenge run of stage " + out.stage + " never started";
        return out;
    }
    out.busy = nearPeak(frames, out.peak);
    return out;
}

const BusyRun& challengeRun() {
    static BusyRun run = playChallenge(false);
    return run;
}

// The same stage with every weapon at its top level and a bell piece worn.
const BusyRun& armedChallengeRun() {
    static BusyRun run = playChallenge(true);
    return run;
}

const BusyRun& busyRun() {
    static BusyRun run = playDensestStage(false);
    return run;
}

const BusyRun& bonusRun() {
    static BusyRun run = bonusInChild();
    return run;
}

const BusyRun& arenaRun() {
    static BusyRun run = arenaInChild();
    return run;
}

// With --spikes: the run's slowest busy frames (those its figures are made of), with their phases.
void printSlowestBusy(const char* mode, const BusyRun& run) {
    std::vector<Frame> busy = run.busy;
    std::sort(busy.begin(), busy.end(), [](const Frame& a, const Frame& b) { return a.logicMs > b.logicMs; });
    if (busy.size() > 5) busy.resize(5);
    for (const auto& fr : busy)
        std::fprintf(stderr, "busy %s frame %ld (of %zu busy) logic %.2f ms:%s\n", mode, fr.index,
                     run.busy.size(), fr.logicMs, FrameClock::phasesOf(fr).c_str());
}

// The median, 99th percentile and worst of the busy frames (a stall on a loaded machine moves the mean).
void percentiles(benchmark::State& state, double Frame::*figure, const BusyRun& run) {
    std::vector<double> ms;
    for (const auto& fr : run.busy) ms.push_back(fr.*figure);
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = ms.back();
}

void report(benchmark::State& state, double Frame::*figure, const BusyRun& run) {
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(run.busy[i++ % run.busy.size()].*figure / 1000.0);
    state.counters["stage"] = std::stod(run.stage);
    state.counters["bullets"] = run.peak.bullets;
    state.counters["pillars"] = run.peak.pillars;
    state.counters["followers"] = run.peak.followers;
    state.counters["busy_frames"] = static_cast<double>(run.busy.size());
    double player = 0;
    for (const auto& fr : run.busy) player += fr.playerMs;
    state.counters["player_ms"] = player / static_cast<double>(run.busy.size());
    percentiles(state, figure, run);
}

void reportChallenge(benchmark::State& state, double Frame::*figure, const BusyRun& run) {
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(run.busy[i++ % run.busy.size()].*figure / 1000.0);
    state.SetLabel("stage " + run.stage);
    state.counters["stage"] = std::stod(run.stage);
    state.counters["projectiles"] = run.peak.bullets;
    state.counters["enemies"] = run.peak.pillars;
    state.counters["ghosts"] = run.peak.followers;
    state.counters["busy_frames"] = static_cast<double>(run.busy.size());
    percentiles(state, figure, run);
}

void BM_BusyFrameLogic(benchmark::State& state) { report(state, &Frame::logicMs, busyRun()); }
void BM_BusyFrameHeadless(benchmark::State& state) { report(state, &Frame::stepMs, busyRun()); }
void BM_BonusBusyFrameLogic(benchmark::State& state) { report(state, &Frame::logicMs, bonusRun()); }
void BM_BonusBusyFrameHeadless(benchmark::State& state) { report(state, &Frame::stepMs, bonusRun()); }
void BM_ArenaBusyFrameLogic(benchmark::State& state) {
    report(state, &Frame::logicMs, arenaRun());
    state.counters["boss"] = arenaRun().peak.boss;
}
void BM_BusyChallengeFrameLogic(benchmark::State& state) {
    reportChallenge(state, &Frame::logicMs, challengeRun());
}
void BM_BusyChallengeFrameHeadless(benchmark::State& state) {
    reportChallenge(state, &Frame::stepMs, challengeRun());
}
void BM_ArmedChallengeFrameLogic(benchmark::State& state) {
    reportChallenge(state, &Frame::logicMs, armedChallengeRun());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--spikes") spikes = true;
    // The runs in children first, before this process boots the game.
    const BusyRun* children[] = {&challengeRun(), &armedChallengeRun(), &bonusRun(), &arenaRun()};
    (void)children;
    if (spikes) {
        printSlowestBusy("normal", busyRun());
        printSlowestBusy("bonus", bonusRun());
        printSlowestBusy("challenge", challengeRun());
        printSlowestBusy("armed challenge", armedChallengeRun());
        printSlowestBusy("arena", arenaRun());
    }
    // One iteration per busy frame, each timed as it ran.
    auto iterationsOf = [](const BusyRun& run) {
        return static_cast<benchmark::IterationCount>(std::max<size_t>(1, run.busy.size()));
    };
    auto add = [](const char* name, void (*fn)(benchmark::State&), benchmark::IterationCount n) {
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Iterations(n)->Unit(benchmark::kMillisecond);
    };
    add("BM_BusyFrameLogic", BM_BusyFrameLogic, iterationsOf(busyRun()));
    add("BM_BusyFrameHeadless", BM_BusyFrameHeadless, iterationsOf(busyRun()));
    add("BM_BonusBusyFrameLogic", BM_BonusBusyFrameLogic, iterationsOf(bonusRun()));
    add("BM_BonusBusyFrameHeadless", BM_BonusBusyFrameHeadless, iterationsOf(bonusRun()));
    add("BM_ArenaBusyFrameLogic", BM_ArenaBusyFrameLogic, iterationsOf(arenaRun()));
    add("BM_BusyChallengeFrameLogic", BM_BusyChallengeFrameLogic, iterationsOf(challengeRun()));
    add("BM_BusyChallengeFrameHeadless", BM_BusyChallengeFrameHeadless, iterationsOf(challengeRun()));
    add("BM_ArmedChallengeFrameLogic", BM_ArmedChallengeFrameLogic, iterationsOf(armedChallengeRun()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
