// One frame of an arena run at its busiest: the game boots headless in-process, the scripted player
// plays an arena run with all six weapon kinds at their top level, the volley at 12 talismans and a
// weapon squad called (kept beside the hero while it stands), against balls too tough to fall,
// so that seven rows (one row per 3 s over 20 s of lane) roll at once; a ball at the hero vanishes as on
// a flying hero. Every frame is timed: the game logic (Input to EndOfFrame, no Render phase, less the
// scripted player's hook). The figures are the frames whose rolling balls are within 10% of the peak.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "DensestStage.h"
#include "app/AutoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

namespace {

struct Frame {
    double logicMs = 0;
    int balls = 0, bullets = 0, kinds = 0, squad = 0;
    int load() const { return kinds == 6 ? balls : 0; }
};

struct ArenaRun {
    std::vector<Frame> busy;
    Frame peak;
    std::string error;
};

ArenaRun playArena() {
    ArenaRun out;
    fs::path data = fs::temp_directory_path() / ("bench_arena_" + std::to_string(::getpid()));
    fs::remove_all(data);
    out.error = densest::bootToMenu(data, "1", [] {});
    if (!out.error.empty()) return out;
    auto& engine = engine::Engine::instance();
    AutoPlayer::start(1, AutoPlayer::Style::Win, AutoPlayer::Mode::Arena);
    clk::time_point logicStart, logicEnd, playerStart, playerEnd;
    engine.addHook(engine::FramePhase::Input, [&] { logicStart = clk::now(); }, INT_MIN);
    engine.addHook(engine::FramePhase::EndOfFrame, [&] { logicEnd = clk::now(); }, INT_MAX);
    engine.addHook(engine::FramePhase::LateUpdate, [&] { playerStart = clk::now(); }, 99);
    engine.addHook(engine::FramePhase::LateUpdate, [&] { playerEnd = clk::now(); }, 101);
    auto& scene0 = engine::Scene::instance();
    auto flying = [&scene0](bool on) {
        for (auto* h : scene0.findComponents<GamePlayerChallengeVedIdov>()) h->bFlying = on;
    };
    engine.addHook(engine::FramePhase::Physics, [flying] { flying(true); }, INT_MIN);
    engine.addHook(engine::FramePhase::Physics, [flying] { flying(false); }, INT_MAX);
    std::vector<Frame> frames;
    auto& scene = engine::Scene::instance();
    using M = mgrChallengeVedIdovGame;
    bool armed = false;
    for (long i = 0; i < 60L * 60 * 5 && !AutoPlayer::finished(); ++i) {
        engine.step(1.0 / 60.0);
        if (!M::bStart) continue;
        if (!armed && !M::bPause) {
            // Every kind to its top, each level with its event as a skill gives it.
            armed = true;
            for (int w = 1; w <= 6; ++w)
                for (int l = 0; l < 8; ++l) M::addBulletLevel(w);
            M::weaponId = 1;
            M::weaponCountDownTime = 1000000;
            KVEventDispatcher::DispatchEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, true);
        }
        M::weaponCountDownTime = std::max(M::weaponCountDownTime, 1000000);
        GamePlayerChallengeVedIdov* hero = nullptr;
        for (auto* h : scene.findComponents<GamePlayerChallengeVedIdov>()) {
            h->bulletNum = 12;
            hero = h;
        }
        Frame fr;
        if (hero) {
            for (int w = 1; w <= 6; ++w)
                fr.kinds += std::count(hero->bulletIdList.begin(), hero->bulletIdList.end(), w) > 0;
            fr.squad = static_cast<int>(hero->weaponList.size());
        }
        double player = std::chrono::duration<double, std::milli>(playerEnd - playerStart).count();
        fr.logicMs = std::chrono::duration<double, std::milli>(logicEnd - logicStart).count() - player;
        fr.bullets = static_cast<int>(scene.findComponents<GameBulletChallenge>().size());
        for (auto* b : scene.findComponents<GameObstacleHitChallengeVedIdov>()) {
            if (b->hp() > 0 && b->hp() < 100000) b->setHp(1000000);
            if (b->hp() > 0) ++fr.balls;
        }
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

const ArenaRun& arenaRun() {
    static ArenaRun run = playArena();
    return run;
}

void BM_ArenaBusyFrameLogic(benchmark::State& state) {
    const ArenaRun& run = arenaRun();
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(run.busy[i++ % run.busy.size()].logicMs / 1000.0);
    state.counters["balls"] = run.peak.balls;
    state.counters["bullets"] = run.peak.bullets;
    state.counters["busy_frames"] = static_cast<double>(run.busy.size());
    state.counters["weapon_kinds"] = run.peak.kinds;
    state.counters["squad"] = run.peak.squad;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    auto iterations = static_cast<benchmark::IterationCount>(std::max<size_t>(1, arenaRun().busy.size()));
    benchmark::RegisterBenchmark("BM_ArenaBusyFrameLogic", BM_ArenaBusyFrameLogic)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
