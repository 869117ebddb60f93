// One frame of a normal run at its busiest. The densest stage is found from the stage templates (most
// pillars and follower gates, then most props); the game boots headless in-process, the scripted
// player plays that stage with the fire rate at its top level, and every frame is timed: the game
// logic (Input to EndOfFrame, no Render phase, less the scripted player's hook) and the whole headless
// step. The figures are the frames
// whose bullets + standing pillars (shown or not yet) + followers are within 10% of the run's peak.
// With --bonus it plays the denser bonus stage instead (BM_BonusBusyFrame*), hosted as `game
// --bonus-stage N` hosts it, at the same top fire rate.
#include <benchmark/benchmark.h>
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
#include "app/BonusStageHost.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "modes/easteregg/GameFollowerChallengeEasterEgg.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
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
    AutoPlayer::start(1, AutoPlayer::Style::Win, "normal", bonus);

    clk::time_point logicStart, logicEnd, playerStart, playerEnd;
    engine.addHook(
        engine::FramePhase::Input, [&] { logicStart = clk::now(); }, INT_MIN);
    engine.addHook(
        engine::FramePhase::EndOfFrame, [&] { logicEnd = clk::now(); }, INT_MAX);
    // The scripted player's own hook (LateUpdate, order 100) is the player, not the game: left out.
    engine.addHook(
        engine::FramePhase::LateUpdate, [&] { playerStart = clk::now(); }, 99);
    engine.addHook(
        engine::FramePhase::LateUpdate, [&] { playerEnd = clk::now(); }, 101);
    std::vector<Frame> frames;
    auto& scene = engine::Scene::instance();
    for (long i = 0; i < 60L * 60 * 3 && !AutoPlayer::finished(); ++i) {
        auto t0 = clk::now();
        engine.step(dt);
        auto t1 = clk::now();
        if (!(bonus ? mgrChallengeEasterEggGame::bStart : mgrGame::bStart)) continue;
        Frame fr;
        fr.stepMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        fr.playerMs = std::chrono::duration<double, std::milli>(playerEnd - playerStart).count();
        fr.logicMs = std::chrono::duration<double, std::milli>(logicEnd - logicStart).count() - fr.playerMs;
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

void BM_BusyFrameLogic(benchmark::State& state) { report(state, &Frame::logicMs); }
void BM_BusyFrameHeadless(benchmark::State& state) { report(state, &Frame::stepMs); }

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--bonus") bonusRun = true;
    benchmark::Initialize(&argc, argv);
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
