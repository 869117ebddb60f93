// Drawing what a player sees: the game in-process in a 576 x 1024 window (a private Xvfb when DISPLAY
// is unset), the scripted player playing the densest normal stage with the top fire rate, every frame
// drawn. Each frame of the run is one iteration timed from FrameRenderer::draw to glFinish (the swap
// left out); the figures are its p50, p95 and p99 with the frame count, and the swap's own p99.
// `--shots DIR` also writes every 300th frame of the run to DIR/played_<frame>.png (the same frames on
// every build: the clock is simulated and the seed fixed) to compare the look before and after.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DensestStage.h"
#include "FrameTimes.h"
#include "app/AutoPlayer.h"
#include "app/FrameRenderer.h"
#include "app/Window.h"
#include "app/XvfbDisplay.h"
#include "app/render/Gl.h"
#include "app/render/Screenshot.h"
#include "engine/core/Engine.h"
#include "modes/normal/mgrGame.h"

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

namespace {

std::string shotDir;

struct PlayedRun {
    std::string stage;
    std::vector<double> drawMs, swapMs;  // the run's frames
    double drawCalls = 0;                // mean per frame of the run
    std::string error;
};

PlayedRun play() {
    PlayedRun out;
    static XvfbDisplay display;
    if (!display.start(out.error)) return out;
    // Leaked on purpose: the GL driver stays loaded until exit (as in the render tests).
    auto* window = new Window;
    if (!window->open(576, 1024, true, out.error)) {
        out.error = "no window: " + out.error;
        return out;
    }
    auto* renderer = new FrameRenderer;
    if (!renderer->init()) {
        out.error = "renderer failed";
        return out;
    }
    densest::Density density;
    out.stage = densest::stage(density);
    if (out.stage.empty()) {
        out.error = "no stage table";
        return out;
    }
    std::vector<WindowEvent> events;
    double swapMs = 0;
    // One frame in the window as the game draws it; the draw time.
    auto frame = [&] {
        events.clear();
        window->poll(events);
        auto t0 = clk::now();
        renderer->draw(window->width(), window->height());
        glFinish();
        auto t1 = clk::now();
        window->swap();
        swapMs = std::chrono::duration<double, std::milli>(clk::now() - t1).count();
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    };
    fs::path data = fs::temp_directory_path() / ("bench_played_" + std::to_string(::getpid()));
    fs::remove_all(data);
    out.error = densest::bootToMenu(data, out.stage, [&] { frame(); });
    if (!out.error.empty()) return out;
    AutoPlayer::start(1);
    auto& engine = engine::Engine::instance();
    for (long i = 0; i < 60L * 60 * 3 && !AutoPlayer::finished(); ++i) {
        engine.step(1.0 / 60.0);
        double ms = frame();
        if (!mgrGame::bStart) continue;
        if (!shotDir.empty() && out.drawMs.size() % 300 == 0) {
            // The frame just drawn, again, into the back buffer for the read-back.
            renderer->draw(window->width(), window->height());
            std::string err;
            std::string file = shotDir + "/played_" + std::to_string(out.drawMs.size()) + ".png";
            if (!saveScreenshot(file, window->width(), window->height(), err)) std::fprintf(stderr, "%s\n", err.c_str());
        }
        out.drawMs.push_back(ms);
        out.swapMs.push_back(swapMs);
        out.drawCalls += renderer->lastDrawCalls();
    }
    fs::remove_all(data);
    if (out.drawMs.empty()) {
        out.error = "the run never started";
        return out;
    }
    out.drawCalls /= static_cast<double>(out.drawMs.size());
    return out;
}

const PlayedRun& playedRun() {
    static PlayedRun run = play();
    return run;
}

void BM_DrawPlayedFrame(benchmark::State& state) {
    const PlayedRun& run = playedRun();
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(run.drawMs[i++ % run.drawMs.size()] / 1000.0);
    reportFrameTimes(state, run.drawMs);
    state.counters["stage"] = std::stod(run.stage);
    state.counters["draw_calls"] = run.drawCalls;
    state.counters["swap_p99_ms"] = percentileMs(run.swapMs, 99);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--shots") shotDir = argv[i + 1];
    // One iteration per frame of the run, each timed as it was drawn.
    auto iterations = static_cast<benchmark::IterationCount>(std::max<size_t>(1, playedRun().drawMs.size()));
    benchmark::RegisterBenchmark("BM_DrawPlayedFrame", BM_DrawPlayedFrame)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
