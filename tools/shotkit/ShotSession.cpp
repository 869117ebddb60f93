/*
 * Runs the engine in a window at a fixed step and saves single frames as pictures, each followed
 * by a layout check. open() has to succeed before frames are drawn; useContent() and step() then
 * prepare a screen, and shot() takes it. The one ScreenCheck member carries the sampled boxes from
 * the middle of a shot to its end, and each shot samples anew.
 */
#include "shotkit/ShotSession.h"

#include <cstdio>
#include <utility>

#include "app/AppOptions.h"
#include "app/EngineSetup.h"
#include "app/render/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/Package.h"
#include "engine/res/BundleLoader.h"
#include "engine/scene/Scene.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/mgrDownload.h"
#include "framework/core/Director.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

ShotSession::ShotSession(std::string tool, std::string out) : tool_(std::move(tool)), out_(std::move(out)) {}

bool ShotSession::open(std::initializer_list<const char*> packages) {
    AppOptions opt;
    EngineSetup::start(opt, false);
    std::string err;
    if (!window_.open(576, 1024, true, err)) {
        std::fprintf(stderr, "%s: no window: %s\n", tool_.c_str(), err.c_str());
        return false;
    }
    EngineSetup::setScreenSize(window_.width(), window_.height());
    if (!renderer_.init()) return false;
    for (const char* p : packages) {
        if (!addPackage(p)) return false;
    }
    Director::init();
    return true;
}

// Compiles the layout folder in the source tree at run time and prints only the first compile
// error before failing.
bool ShotSession::addPackage(const std::string& name) {
    auto r =
        engine::ui::LayoutCompiler::compileFolder(std::string(GR_SOURCE_DIR "/assets/Game/fgui/") + name);
    if (!r.ok) {
        std::fprintf(stderr, "%s: %s: %s\n", tool_.c_str(), name.c_str(),
                     r.errors.empty() ? "" : r.errors[0].c_str());
        return false;
    }
    return engine::ui::Package::addPackage(r.bytes) != nullptr;
}

bool ShotSession::shot(int frames, const std::string& file) {
    auto& engine = engine::Engine::instance();
    // Boxes sampled this many frames before the shot count as settled when they have not changed.
    constexpr int kSettle = 10;
    // A shot of fewer than 10 frames never reaches the sampling index in the loop, so it samples
    // before the first step. A shot of 40 samples at i = 30, leaving ten steps for a moving box to
    // change.
    if (frames <= kSettle) check_.sample();
    for (int i = 0; i < frames; ++i) {
        if (i == frames - kSettle) check_.sample();
        engine.step(kFrame);
        renderer_.draw(window_.width(), window_.height());
        window_.swap();
    }
    // Draws the last state again without a step, because the back buffer's content is not defined
    // after a swap.
    renderer_.draw(window_.width(), window_.height());
    std::string err;
    if (!saveScreenshot(out_ + "/" + file, window_.width(), window_.height(), err)) {
        std::fprintf(stderr, "%s: %s\n", tool_.c_str(), err.c_str());
        return false;
    }
    window_.swap();
    // Findings are judged after the picture is written, so a failed shot still leaves its PNG to
    // look at.
    bool clean = true;
    for (const auto& f : check_.check(file)) {
        std::fprintf(stderr, "%s: %s\n", tool_.c_str(), f.c_str());
        clean = false;
    }
    return clean;
}

void ShotSession::step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::instance().step(kFrame);
}

void ShotSession::close() { window_.close(); }

void ShotSession::useContent(const std::string& contentRoot) {
    engine::BundleLoader::setContentRoot(contentRoot);
    engine::SceneObject* loaders = engine::Scene::instance().createObject("Main");
    loaders->addComponent<AssetBundleManager>();
    loaders->addComponent<mgrDownload>();
    bool manifest = false;
    AssetBundleManager::Initialize("StreamingAssets", [&manifest] { manifest = true; });
    // Steps the engine until the callback has set the flag, for at most 60 frames, which is one
    // second of engine time.
    for (int i = 0; i < 60 && !manifest; ++i) step(1);
    mgrDownload::startDownload();
}
