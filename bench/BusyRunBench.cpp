// One frame of a normal run at its busiest, and of the densest challenge stage at its busiest. The densest stage is found from the stage templates (most
// pillars and follower gates, then most props); the game boots headless in-process, the scripted
// player plays that stage with the fire rate at its top level, and every frame is timed: the game
// logic (Input to EndOfFrame, no Render phase, less the scripted player's hook) and the whole headless
// step. The figures are the frames
// whose bullets + standing pillars (shown or not yet) + followers are within 10% of the run's peak.
// The denser bonus stage (BM_BonusBusyFrame*, hosted as `game --bonus-stage N` hosts it, at the same top
// fire rate) and an arena run (BM_ArenaBusyFrameLogic) are measured the same way, each in a child
// process of its own. The arena run has all six weapon kinds at their top, a weapon squad called and
// the volley at 12 talismans against balls too tough to fall, so rows roll up until the boss comes; a ball at the hero vanishes as on a flying hero.
// Its frames are those with the boss on the lane (all of them when it never came) whose rolling balls
// are within 10% of the peak.
// The challenge run is the densest challenge stage by its table (its segments' enemies, then props,
// then the toughest enemies), started from the lobby by its scripted player with weapon 1 at its top
// level and the top fire-rate level from the start, in a child process so that each run boots a fresh
// game; its frames are those whose projectiles in flight + standing enemies + bell ghosts are within
// 10% of the run's peak.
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

#include "BusyFrames.h"
#include "DensestStage.h"
#include "app/AutoPlayer.h"
#include "app/ChallengeArms.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "modes/easteregg/GameFollowerChallengeEasterEgg.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/GamePlayerParentChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/normal/GameFollower.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameBullet.h"
#include "modes/vedidov/ChallengeStageVedIdov.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

namespace {

struct Frame {
    double logicMs = 0, stepMs = 0, playerMs = 0;
    int bullets = 0, pillars = 0, followers = 0;
    int boss = 0;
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

BusyRun playDensestStage(bool bonusRun) {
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
    out.busy = nearPeak(frames, out.peak);
    return out;
}

// In the child: an arena run at its busiest; every frame of the run.
std::vector<Frame> playArena() {
    std::vector<Frame> frames;
    fs::path data = fs::temp_directory_path() / ("bench_busy_arena_" + std::to_string(::getpid()));
    fs::remove_all(data);
    if (!densest::bootToMenu(data, "1", [] {}).empty()) return frames;
    auto& engine = engine::Engine::instance();
    AutoPlayer::start(1, AutoPlayer::Style::Win, AutoPlayer::Mode::Arena);
    FrameClock clock;
    clock.install();
    auto& scene = engine::Scene::instance();
    // The hero is looked up between frames, not inside the timed physics phase.
    static engine::WeakRef<GamePlayerChallengeVedIdov> hero;
    hero = nullptr;
    auto flying = [](bool on) {
        if (auto* h = hero.get()) h->bFlying = on;
    };
    engine.addHook(engine::FramePhase::Physics, [flying] { flying(true); }, INT_MIN);
    engine.addHook(engine::FramePhase::Physics, [flying] { flying(false); }, INT_MAX);
    using M = mgrChallengeVedIdovGame;
    bool armed = false;
    for (long i = 0; i < 60L * 60 * 5 && !AutoPlayer::finished(); ++i) {
        auto t0 = clk::now();
        engine.step(1.0 / 60.0);
        auto t1 = clk::now();
        if (!M::bStart) continue;
        if (!armed && !M::bPause) {
            // Every kind to its top, each level with its event as a skill gives it, and a squad called.
            armed = true;
            for (int w = 1; w <= 6; ++w)
                for (int l = 0; l < 8; ++l) M::addBulletLevel(w);
            M::weaponId = 1;
            M::weaponCountDownTime = 1000000;
            KVEventDispatcher::DispatchEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, true);
        }
        M::weaponCountDownTime = std::max(M::weaponCountDownTime, 1000000);
        for (auto* h : scene.findComponents<GamePlayerChallengeVedIdov>()) {
            h->bulletNum = 12;
            hero = h;
        }
        Frame fr;
        clock.fill(fr, t0, t1);
        fr.bullets = static_cast<int>(scene.findComponents<GameBulletChallenge>().size());
        for (auto* b : scene.findComponents<GameObstacleHitChallengeVedIdov>()) {
            if (b->bBoss) {
                if (b->hp() > 0) fr.boss = 1;
                continue;
            }
            if (b->hp() > 0 && b->hp() < 100000) b->setHp(1000000);
            if (b->hp() > 0) ++fr.pillars;
        }
        frames.push_back(fr);
    }
    fs::remove_all(data);
    return frames;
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
        for (const Frame& fr : play())
            out += std::to_string(fr.logicMs) + " " + std::to_string(fr.stepMs) + " " + std::to_string(fr.playerMs) +
                   " " + std::to_string(fr.bullets) + " " + std::to_string(fr.pillars) + " " +
                   std::to_string(fr.followers) + " " + std::to_string(fr.boss) + "\n";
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
        if (std::sscanf(text.c_str() + at, "%lf %lf %lf %d %d %d %d", &fr.logicMs, &fr.stepMs, &fr.playerMs,
                        &fr.bullets, &fr.pillars, &fr.followers, &fr.boss) == 7)
            frames.push_back(fr);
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

// In the child: plays the challenge stage from the lobby; every frame of the run. Armed, every weapon is
// raised to its top and a bell piece worn once the first road is in place.
std::vector<Frame> playChallengeStage(const std::string& stage, bool armed) {
    std::vector<Frame> frames;
    fs::path data = fs::temp_directory_path() / ("bench_busy_challenge_" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::string error = densest::bootToMenuThen(data, [] {}, [&] { mgrChallengeGame::setStageId(stage); });
    if (!error.empty()) return frames;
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
        if (!mgrChallengeGame::bStart || mgrChallengeGame::curStageId != stage) continue;
        Frame fr;
        clock.fill(fr, t0, t1);
        for (auto* b : scene.findComponents<GameBulletChallenge>())
            if (b->object()->activeInHierarchy()) ++fr.bullets;
        for (auto* e : scene.findComponents<GameObstacleHitChallenge>(true))
            if (e->hp() > 0) ++fr.pillars;
        fr.followers = static_cast<int>(scene.findComponents<GameFollowerChallenge>().size());
        frames.push_back(fr);
    }
    fs::remove_all(data);
    return frames;
}

BusyRun playChallenge(bool armed) {
    BusyRun out;
    out.stage = densest::challengeStage(out.density);
    if (out.stage.empty()) {
        out.error = "no challenge stage table";
        return out;
    }
    std::string stage = out.stage;
    std::vector<Frame> frames = inChild([&] { return playChallengeStage(stage, armed); });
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

// The median, 99th percentile and worst of the busy frames (a stall on a loaded machine moves the mean).
void percentiles(benchmark::State& state, double Frame::*figure, const BusyRun& run) {
    std::vector<double> ms;
    for (const auto& fr : run.busy) ms.push_back(fr.*figure);
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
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
void BM_BusyChallengeFrameLogic(benchmark::State& state) { reportChallenge(state, &Frame::logicMs, challengeRun()); }
void BM_BusyChallengeFrameHeadless(benchmark::State& state) { reportChallenge(state, &Frame::stepMs, challengeRun()); }
void BM_ArmedChallengeFrameLogic(benchmark::State& state) {
    reportChallenge(state, &Frame::logicMs, armedChallengeRun());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The runs in children first, before this process boots the game.
    const BusyRun* children[] = {&challengeRun(), &armedChallengeRun(), &bonusRun(), &arenaRun()};
    (void)children;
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
