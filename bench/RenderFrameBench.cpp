// Drawn frames in a 576 x 1024 window, each timed from the draw to glFinish (the swap left out), with
// their p50, p95 and p99. Needs a display; starts a private Xvfb when DISPLAY is unset.
// BM_DrawBusyFrame: a synthetic busy frame of 300 meshes, 40 text meshes and a screen of 300 UI nodes.
// BM_DrawBusiest/<mode>: each mode's run at its busiest (bench/BusyModes.h), played by the scripted
// player in a child process of its own and drawn as the game draws it; the figures are the frames
// within 10% of the run's peak load (the arena's: with the boss on the lane), each drawn once. A frame
// is drawn while its load is within 10% of the highest so far, so every frame near the run's peak is
// drawn. `--shots DIR` also writes each run's first frame at its peak load to DIR/busiest_<mode>.png
// (the same frame on every build: the seed is fixed and the clock simulated) to compare the look.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "BusyFrames.h"
#include "BusyModes.h"
#include "FrameTimes.h"
#include "app/FrameRenderer.h"
#include "app/Window.h"
#include "app/XvfbDisplay.h"
#include "app/render/Gl.h"
#include "app/render/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
void buildScene() {
    Scene& s = Scene::instance();
    SceneObject* cam = s.createObject("cam");
    cam->setTag("MainCamera");
    cam->setPosition(glm::vec3(0, 6, -8));
    cam->setEulerAngles(glm::vec3(25, 0, 0));
    cam->addComponent<Camera>();
    SceneObject* sun = s.createObject("sun");
    sun->setEulerAngles(glm::vec3(50, -30, 0));
    sun->addComponent<Light>();
    RenderSettings::instance().fog = true;
    RenderSettings::instance().fogStart = 20;
    RenderSettings::instance().fogEnd = 90;
    const Primitive kinds[] = {Primitive::Box, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule};
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = s.createObject("m");
        o->setPosition(glm::vec3((i % 5) * 1.5f - 3, 0.5f, (i / 5) * 1.5f));
        auto* mr = o->addComponent<MeshRenderer>();
        mr->mesh = kinds[i % 4];
        mr->material().color = glm::vec4((i % 3) / 2.0f, 0.6f, 1 - (i % 3) / 2.0f, i % 7 == 0 ? 0.5f : 1.0f);
    }
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = s.createObject("t");
        o->setPosition(glm::vec3((i % 5) * 1.5f - 3, 2, (i / 5) * 3.0f));
        auto* tm = o->addComponent<TextMesh>();
        tm->text = std::to_string(100 + i * 7);
    }
}

void buildUi() {
    auto& root = ui::Root::instance();
    for (int i = 0; i < 250; ++i) {
        auto g = std::make_unique<ui::Graph>();
        g->setXY(static_cast<float>((i % 10) * 56), static_cast<float>((i / 10) * 40));
        g->setSize(50, 34);
        g->drawRect(2, {1, 1, 1, 1}, {1, 0.62f, 0.11f, 0.9f}, 10);
        root.addChild(std::move(g));
    }
    for (int i = 0; i < 50; ++i) {
        auto t = std::make_unique<ui::Text>();
        t->setFontSize(24);
        t->setText("Coins " + std::to_string(i * 13));
        t->setXY(static_cast<float>((i % 5) * 110), static_cast<float>(600 + (i / 5) * 40));
        root.addChild(std::move(t));
    }
}
}  // namespace

void BM_DrawBusyFrame(benchmark::State& state) {
    static XvfbDisplay display;
    std::string why;
    if (!display.start(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Window window;
    std::string err;
    if (!window.open(576, 1024, true, err)) {
        state.SkipWithError(("no window: " + err).c_str());
        return;
    }
    FrameRenderer renderer;
    if (!renderer.init()) {
        state.SkipWithError("renderer failed");
        return;
    }
    Scene::instance().reset();
    ui::Root::reset();
    ui::Root::instance().setScreenSize(576, 1024);
    buildScene();
    buildUi();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        renderer.draw(576, 1024);
        glFinish();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000);
        window.swap();
    }
    reportFrameTimes(state, ms);
    state.counters["draw_calls"] = renderer.lastDrawCalls();
    Scene::instance().reset();
    ui::Root::reset();
}

namespace {

namespace fs = std::filesystem;
std::string shotDir;

// A drawn frame of a mode's run: its draw time, what it held and what drawing it took.
struct DrawnFrame {
    double ms = 0;
    int weight = 0, boss = 0, bullets = 0, pillars = 0, followers = 0, drawCalls = 0;
    // The scene's triangles, mesh instances, billboards, soft sprites, state changes; the UI's draws.
    long triangles = 0;
    int instances = 0, boards = 0, sprites = 0, stateChanges = 0, uiDraws = 0;
    int load() const { return weight; }
};

struct DrawnRun {
    std::vector<DrawnFrame> busy;  // the frames near the peak
    DrawnFrame peak;
    std::string stage, error;
};

// In the child: plays the run in a window; draws each frame whose load is within 10% of the highest so
// far (in the arena, once the boss is on the lane, of the highest with the boss; before it comes, only
// every 30th frame, kept for a run where it never comes). With --shots, the
// first frame at each new highest load is written over the last.
std::string playDrawn(busy::Mode mode, std::string& stage, std::vector<DrawnFrame>& out) {
    XvfbDisplay display;
    std::string why;
    if (!display.start(why)) return why;
    // Leaked on purpose: the GL driver stays loaded until exit (as in the render tests).
    auto* window = new Window;
    if (!window->open(576, 1024, true, why)) return "no window: " + why;
    auto* renderer = new FrameRenderer;
    if (!renderer->init()) return "renderer failed";
    busy::Run run(mode);
    fs::path data = fs::temp_directory_path() / ("bench_render_" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::string error = run.boot(data, [] {});
    stage = run.stage();
    if (!error.empty()) return error;
    auto& engine = engine::Engine::instance();
    std::vector<WindowEvent> events;
    int highest = -1, shotAt = -1;
    bool bossSeen = false;
    std::string shot = shotDir.empty() ? "" : shotDir + "/busiest_" + busy::nameOf(mode) + ".png";
    for (auto& c : shot)
        if (c == ' ') c = '_';
    for (long i = 0; i < run.maxFrames() && !run.finished(); ++i) {
        run.before();
        engine.step(1.0 / 60.0);
        busy::Load load;
        if (!run.after(load)) continue;
        int l = busy::loadOf(mode, load);
        if (load.boss && !bossSeen) {
            bossSeen = true;
            highest = shotAt = -1;
        }
        if (bossSeen && !load.boss) continue;
        // Before the boss comes an arena frame counts only if it never comes: every 30th is drawn.
        if (mode == busy::Mode::Arena && !bossSeen && i % 30 != 0) continue;
        if (l * 10 < highest * 9) continue;
        highest = std::max(highest, l);
        events.clear();
        window->poll(events);
        auto t0 = std::chrono::steady_clock::now();
        renderer->draw(window->width(), window->height());
        glFinish();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!shot.empty() && l > shotAt) {
            shotAt = l;
            if (!saveScreenshot(shot, window->width(), window->height(), why))
                std::fprintf(stderr, "%s\n", why.c_str());
        }
        window->swap();
        const auto& st = renderer->lastSceneStats();
        out.push_back(DrawnFrame{ms, l, load.boss, load.bullets, load.pillars, load.followers,
                                 renderer->lastDrawCalls(), st.triangles, st.instances, st.boards, st.sprites,
                                 st.stateChanges, renderer->lastUiDrawCalls()});
    }
    fs::remove_all(data);
    return "";
}

// Plays the run in a child process and keeps the frames near its peak.
DrawnRun drawnRun(busy::Mode mode) {
    DrawnRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        run.error = "no pipe";
        return run;
    }
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string stage;
        std::vector<DrawnFrame> frames;
        std::string error = playDrawn(mode, stage, frames);
        std::string text = "stage " + stage + "\n";
        if (!error.empty()) text += "error " + error + "\n";
        for (const auto& f : frames)
            text += std::to_string(f.ms) + " " + std::to_string(f.weight) + " " + std::to_string(f.boss) +
                    " " + std::to_string(f.bullets) + " " + std::to_string(f.pillars) + " " +
                    std::to_string(f.followers) + " " + std::to_string(f.drawCalls) + " " +
                    std::to_string(f.triangles) + " " + std::to_string(f.instances) + " " +
                    std::to_string(f.boards) + " " + std::to_string(f.sprites) + " " +
                    std::to_string(f.stateChanges) + " " + std::to_string(f.uiDraws) + "\n";
        for (size_t at = 0; at < text.size();) {
            ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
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
    std::vector<DrawnFrame> all;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("stage ", 0) == 0) {
            run.stage = line.substr(6);
        } else if (line.rfind("error ", 0) == 0) {
            run.error = line.substr(6);
        } else {
            DrawnFrame f;
            if (std::sscanf(line.c_str(), "%lf %d %d %d %d %d %d %ld %d %d %d %d %d", &f.ms, &f.weight,
                            &f.boss, &f.bullets, &f.pillars, &f.followers, &f.drawCalls, &f.triangles,
                            &f.instances, &f.boards, &f.sprites, &f.stateChanges, &f.uiDraws) == 13)
                all.push_back(f);
        }
    }
    if (run.error.empty() && all.empty())
        run.error = "the run never started (child status " + std::to_string(status) + ")";
    if (!run.error.empty()) return run;
    std::vector<DrawnFrame> withBoss;
    for (const auto& f : all)
        if (f.boss) withBoss.push_back(f);
    run.busy = nearPeak(withBoss.empty() ? all : withBoss, run.peak);
    return run;
}

const DrawnRun& drawnRunOf(busy::Mode mode) {
    static std::map<busy::Mode, DrawnRun> runs;
    auto it = runs.find(mode);
    if (it == runs.end()) it = runs.emplace(mode, drawnRun(mode)).first;
    return it->second;
}

void BM_DrawBusiest(benchmark::State& state, busy::Mode mode) {
    const DrawnRun& run = drawnRunOf(mode);
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    std::vector<double> ms;
    // Means over the busy frames of what they drew.
    double calls = 0, tris = 0, inst = 0, boards = 0, sprites = 0, changes = 0, ui = 0;
    for (const auto& f : run.busy) {
        ms.push_back(f.ms);
        calls += f.drawCalls;
        tris += static_cast<double>(f.triangles);
        inst += f.instances;
        boards += f.boards;
        sprites += f.sprites;
        changes += f.stateChanges;
        ui += f.uiDraws;
    }
    double n = static_cast<double>(ms.size());
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(ms[i++ % ms.size()] / 1000.0);
    reportFrameTimes(state, ms);
    state.SetLabel(std::string(busy::nameOf(mode)) + " stage " + run.stage);
    state.counters["bullets"] = run.peak.bullets;
    state.counters["pillars"] = run.peak.pillars;
    state.counters["followers"] = run.peak.followers;
    state.counters["boss"] = run.peak.boss;
    state.counters["draw_calls"] = calls / n;
    state.counters["triangles"] = tris / n;
    state.counters["instances"] = inst / n;
    state.counters["billboards"] = boards / n;
    state.counters["sprites"] = sprites / n;
    state.counters["state_changes"] = changes / n;
    state.counters["ui_draw_calls"] = ui / n;
}

}  // namespace

int main(int argc, char** argv) {
    std::string filter;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_filter=", 0) == 0)
            filter = std::string(argv[i]).substr(19);
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--shots") shotDir = argv[i + 1];
    benchmark::RegisterBenchmark("BM_DrawBusyFrame", BM_DrawBusyFrame)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    // The runs in children, before this process opens a window; one iteration per busy frame, each timed
    // as it was drawn. A filter names the modes to play (--benchmark_filter=Busiest/arena).
    for (busy::Mode m :
         {busy::Mode::Normal, busy::Mode::ArmedChallenge, busy::Mode::Arena, busy::Mode::Bonus}) {
        std::string name = std::string("BM_DrawBusiest/") + busy::nameOf(m);
        for (auto& c : name)
            if (c == ' ') c = '_';
        if (!filter.empty() && std::regex_search(name, std::regex(filter)) == false) continue;
        auto n = static_cast<benchmark::IterationCount>(std::max<size_t>(1, drawnRunOf(m).busy.size()));
        benchmark::RegisterBenchmark(name.c_str(), [m](benchmark::State& st) { BM_DrawBusiest(st, m); })
            ->UseManualTime()
            ->Iterations(n)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
