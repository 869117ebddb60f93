// One frame of a normal run at its busiest, and of a challenge run in its densest segment. The densest stage is found from the stage templates (most
// pillars and follower gates, then most props); the game boots headless in-process, the scripted
// player plays that stage with the fire rate at its top level, and every frame is timed: the game
// logic (Input to EndOfFrame, no Render phase, less the scripted player's hook) and the whole headless
// step. The figures are the frames
// whose bullets + standing pillars (shown or not yet) + followers are within 10% of the run's peak.
// With --bonus it plays the denser bonus stage instead (BM_BonusBusyFrame*), hosted as `game
// --bonus-stage N` hosts it, at the same top fire rate.
// The challenge run (stage 1, its scripted player, weapon 1 at its top level and the top fire-rate
// level from the start) is played in a child process, so that each run boots a fresh game; its frames
// are those the hero spends in the densest segment (most enemies, then most props) with a projectile in
// flight.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DensestStage.h"
#include "app/AutoPlayer.h"
#include "app/ChallengeArms.h"
#include "app/BonusStageHost.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "modes/easteregg/GameFollowerChallengeEasterEgg.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/GamePlayerParentChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/normal/GameFollower.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameBullet.h"

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

namespace {

struct Frame {
    double logicMs = 0, stepMs = 0, playerMs = 0;
    int bullets = 0, pillars = 0, followers = 0;
    int load() const { return bullets + pillars + followers; }
};

struct BusyRun {
    std::string stage;
    densest::Density density;
    std::vector<Frame> busy;  // the frames near the peak
    Frame peak;
    std::string error;
};

bool bonusRun = false;
// The frame's game logic and the whole step around each step. The scripted player's own hook
// (LateUpdate, order 100) is the player, not the game: left out.
struct FrameClock {
    clk::time_point logicStart, logicEnd, playerStart, playerEnd;
    void install() {
        auto& engine = engine::Engine::instance();
        engine.addHook(
            engine::FramePhase::Input, [this] { logicStart = clk::now(); }, INT_MIN);
        engine.addHook(
            engine::FramePhase::EndOfFrame, [this] { logicEnd = clk::now(); }, INT_MAX);
        engine.addHook(
            engine::FramePhase::LateUpdate, [this] { playerStart = clk::now(); }, 99);
        engine.addHook(
            engine::FramePhase::LateUpdate, [this] { playerEnd = clk::now(); }, 101);
    }
    void fill(Frame& fr, clk::time_point t0, clk::time_point t1) const {
        fr.stepMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        fr.playerMs = std::chrono::duration<double, std::milli>(playerEnd - playerStart).count();
        fr.logicMs = std::chrono::duration<double, std::milli>(logicEnd - logicStart).count() - fr.playerMs;
    }
};

BusyRun playDensestStage() {
    BusyRun out;
    out.stage = bonusRun ? densest::bonusStage(out.density) : densest::stage(out.density);
    if (out.stage.empty()) {
        out.error = "no stage table";
        return out;
    }
    fs::path data = fs::temp_directory_path() / ("bench_busy_" + std::to_string(::getpid()));
    fs::remove_all(data);
    out.error = densest::bootToMenu(data, out.stage, [] {});
    if (!out.error.empty()) return out;
    auto& engine = engine::Engine::instance();
    const double dt = 1.0 / 60.0;
    int bonus = bonusRun ? std::stoi(out.stage) : 0;
    if (bonus) BonusStageHost::start(bonus);
    AutoPlayer::start(1, AutoPlayer::Style::Win, AutoPlayer::Mode::Normal, bonus);

    FrameClock clock;
    clock.install();
    std::vector<Frame> frames;
    auto& scene = engine::Scene::instance();
    for (long i = 0; i < 60L * 60 * 3 && !AutoPlayer::finished(); ++i) {
        auto t0 = clk::now();
        engine.step(dt);
        auto t1 = clk::now();
        if (!(bonus ? mgrChallengeEasterEggGame::bStart : mgrGame::bStart)) continue;
        Frame fr;
        clock.fill(fr, t0, t1);
        fr.bullets = static_cast<int>(scene.findComponents<GameBullet>().size());
        for (auto* p : scene.findComponents<GameObstacleHit>(true))
            if (p->hp() > 0) ++fr.pillars;
        for (auto* p : scene.findComponents<GameObstacleHitChallengeEasterEgg>(true))
            if (p->hp() > 0) ++fr.pillars;
        fr.followers = static_cast<int>(scene.findComponents<GameFollower>().size() +
                                        scene.findComponents<GameFollowerChallengeEasterEgg>().size());
        frames.push_back(fr);
    }
    fs::remove_all(data);
    if (frames.empty()) {
        out.error = "the run never started";
        return out;
    }
    out.peak = *std::max_element(frames.begin(), frames.end(),
                                 [](const Frame& a, const Frame& b) { return a.load() < b.load(); });
    for (const auto& fr : frames)
        if (fr.load() * 10 >= out.peak.load() * 9) out.busy.push_back(fr);
    return out;
}

// In the child: plays the challenge run and writes one line a measured frame to fd. Armed, every weapon
// is raised to its top and a bell piece worn once the first road is in place.
int playChallengeSegment(int fd, const std::string& segment, bool armed) {
    fs::path data = fs::temp_directory_path() / ("bench_busy_challenge_" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::string error = densest::bootToMenuThen(data, [] {}, [] { mgrChallengeGame::setStageId("1"); });
    if (!error.empty()) return 2;
    auto& engine = engine::Engine::instance();
    AutoPlayer::start(1, AutoPlayer::Style::Win, AutoPlayer::Mode::Challenge);
    // The top fire rate from the start: weapon 1's last level and the last fire-rate level.
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START_CHALLENGE, [](const std::any&) {
        for (int i = 0; i < 10; ++i) mgrChallengeGame::addBulletLevel(1);
        for (auto* h : engine::Scene::instance().findComponents<GamePlayerChallenge>()) h->bulletRateLevel = 10;
    });
    FrameClock clock;
    clock.install();
    auto& scene = engine::Scene::instance();
    std::string out;
    bool armedYet = false;
    for (long i = 0; i < 60L * 60 * 3 && !AutoPlayer::finished(); ++i) {
        if (armed && !armedYet && mgrChallengeGame::bStart && mgrChallengeGame::bRunNodeLoaded) {
            ChallengeArms::raiseAll();
            ChallengeArms::equipBell();
            armedYet = true;
        }
        auto t0 = clk::now();
        engine.step(1.0 / 60.0);
        auto t1 = clk::now();
        if (!mgrChallengeGame::bStart) continue;
        auto carriers = scene.findComponents<GamePlayerParentChallenge>();
        if (carriers.empty()) continue;
        GamePlayerParentChallenge* c = carriers.front();
        float z = c->object()->position().z;
        bool inside = false;
        for (const auto& ref : c->runNodeListForOrder) {
            engine::SceneObject* seg = ref.get();
            if (!seg || seg->name() != segment) continue;
            float z0 = seg->position().z;
            inside = z <= z0 && z > z0 - GamePlayerParentChallenge::kSegmentLength;
        }
        if (!inside) continue;
        Frame fr;
        clock.fill(fr, t0, t1);
        for (auto* b : scene.findComponents<GameBulletChallenge>())
            if (b->object()->activeInHierarchy()) ++fr.bullets;
        if (fr.bullets == 0) continue;
        for (auto* e : scene.findComponents<GameObstacleHitChallenge>(true))
            if (e->hp() > 0) ++fr.pillars;
        out += std::to_string(fr.logicMs) + " " + std::to_string(fr.stepMs) + " " + std::to_string(fr.playerMs) +
               " " + std::to_string(fr.bullets) + " " + std::to_string(fr.pillars) + "\n";
    }
    fs::remove_all(data);
    for (size_t at = 0; at < out.size();) {
        ssize_t n = ::write(fd, out.data() + at, out.size() - at);
        if (n <= 0) return 3;
        at += static_cast<size_t>(n);
    }
    return 0;
}

BusyRun playChallenge(bool armed) {
    BusyRun out;
    out.stage = densest::challengeSegment(out.density);
    if (out.stage.empty()) {
        out.error = "no challenge segment";
        return out;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        out.error = "no pipe";
        return out;
    }
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::_exit(playChallengeSegment(fds[1], out.stage, armed));
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::vector<Frame> frames;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        Frame fr;
        if (std::sscanf(text.c_str() + at, "%lf %lf %lf %d %d", &fr.logicMs, &fr.stepMs, &fr.playerMs, &fr.bullets,
                        &fr.pillars) == 5)
            frames.push_back(fr);
        at = end + 1;
    }
    if (frames.empty()) {
        out.error = "the challenge run never reached " + out.stage;
        return out;
    }
    out.peak = *std::max_element(frames.begin(), frames.end(),
                                 [](const Frame& a, const Frame& b) { return a.bullets < b.bullets; });
    out.busy = frames;
    return out;
}

const BusyRun& challengeRun() {
    static BusyRun run = playChallenge(false);
    return run;
}

// The same segment with every weapon at its top level and a bell piece worn.
const BusyRun& armedChallengeRun() {
    static BusyRun run = playChallenge(true);
    return run;
}

const BusyRun& busyRun() {
    static BusyRun run = playDensestStage();
    return run;
}

void report(benchmark::State& state, double Frame::*figure) {
    const BusyRun& run = busyRun();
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
}

void reportChallenge(benchmark::State& state, double Frame::*figure, const BusyRun& run) {
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(run.busy[i++ % run.busy.size()].*figure / 1000.0);
    state.SetLabel(run.stage);
    state.counters["projectiles"] = run.peak.bullets;
    state.counters["enemies"] = run.peak.pillars;
    state.counters["busy_frames"] = static_cast<double>(run.busy.size());
    std::vector<double> ms;
    for (const auto& fr : run.busy) ms.push_back(fr.*figure);
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = ms.back();
}

void BM_BusyFrameLogic(benchmark::State& state) { report(state, &Frame::logicMs); }
void BM_BusyChallengeFrameLogic(benchmark::State& state) { reportChallenge(state, &Frame::logicMs, challengeRun()); }
void BM_BusyChallengeFrameHeadless(benchmark::State& state) { reportChallenge(state, &Frame::stepMs, challengeRun()); }
void BM_ArmedChallengeFrameLogic(benchmark::State& state) {
    reportChallenge(state, &Frame::logicMs, armedChallengeRun());
}
void BM_BusyFrameHeadless(benchmark::State& state) { report(state, &Frame::stepMs); }

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--bonus") bonusRun = true;
    benchmark::Initialize(&argc, argv);
    // The challenge run first, in its child, before this process boots the game.
    auto challengeIterations =
        static_cast<benchmark::IterationCount>(std::max<size_t>(1, challengeRun().busy.size()));
    auto armedIterations =
        static_cast<benchmark::IterationCount>(std::max<size_t>(1, armedChallengeRun().busy.size()));
    // One iteration per busy frame, each timed as it ran.
    auto iterations = static_cast<benchmark::IterationCount>(std::max<size_t>(1, busyRun().busy.size()));
    benchmark::RegisterBenchmark(bonusRun ? "BM_BonusBusyFrameLogic" : "BM_BusyFrameLogic", BM_BusyFrameLogic)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(bonusRun ? "BM_BonusBusyFrameHeadless" : "BM_BusyFrameHeadless", BM_BusyFrameHeadless)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BusyChallengeFrameLogic", BM_BusyChallengeFrameLogic)
        ->UseManualTime()
        ->Iterations(challengeIterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BusyChallengeFrameHeadless", BM_BusyChallengeFrameHeadless)
        ->UseManualTime()
        ->Iterations(challengeIterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ArmedChallengeFrameLogic", BM_ArmedChallengeFrameLogic)
        ->UseManualTime()
        ->Iterations(armedIterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
