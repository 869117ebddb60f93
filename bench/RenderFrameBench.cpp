// A synthetic busy frame: 300 meshes, 40 text meshes and a screen of 300 UI nodes in a 576 x 1024
// window, timed from the draw to glFinish (the swap left out), with its p50, p95 and p99. Needs a
// display; starts a private Xvfb when DISPLAY is unset.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "FrameTimes.h"
#include "app/FrameRenderer.h"
#include "app/Window.h"
#include "app/XvfbDisplay.h"
#include "app/render/Gl.h"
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

static void BM_DrawBusyFrame(benchmark::State& state) {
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
BENCHMARK(BM_DrawBusyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
