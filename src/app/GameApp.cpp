#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/EngineSetup.h"
#include "app/FramePacer.h"
#include "app/FrameRenderer.h"
#include "app/FrameTimeLog.h"
#include "app/GameWiring.h"
#include "app/Window.h"
#include "app/render/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/BuiltinResources.h"
#include "engine/res/BundleLoader.h"
#include "engine/res/BundleManifest.h"
#include "framework/core/Main.h"
#include "framework/data/FileRecord.h"
#include "framework/services/KVSdkMiddleware.h"
#include "sdk/core/KVSdk.h"
#include "sdk/core/KVSdkManager.h"
#include "sdk/core/NativeBridge.h"
#include "sdk/tools/KVTools.h"
#include "ui/base/ToolsUI.h"

namespace {
constexpr int kDesignW = 576;
constexpr int kDesignH = 1024;
constexpr long kDefaultHeadlessFrames = 600;
constexpr double kTargetFps = 60;
constexpr long kAutoplayFrameBound = 60L * 60 * 30;

// Why the packed content cannot be played, or "" when its manifest is there.
std::string contentProblem(const std::string& root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec))
        return "no content folder at " + root + " (build the game, or give --content-dir)";
    auto manifest = std::filesystem::path(root) / engine::BundleManifest::kBundleName;
    if (!std::filesystem::is_regular_file(manifest, ec) || std::filesystem::file_size(manifest, ec) == 0)
        return "the content folder " + root + " holds no packed content (" + manifest.string() +
               " is missing)";
    return "";
}

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}
}  // namespace

void GameApp::startGame(std::unique_ptr<KVSDKBridge> backend) {
    // The desktop game's SDK backend is the in-process one, configured from the packed content.
    KVSDK::KVTools::setResourceProvider(
        [](const std::string& name) { return engine::BuiltinResources::loadText(name); });
    KVSDK::KVSdk::registerModules();
    KVSdkMiddleware::setBridge(backend ? std::move(backend) : std::make_unique<KVSDK::NativeBridge>());
    GameWiring::connect();
    // The game's entry component: start-up runs from the first frame on.
    Main::createEntry();
}

void GameApp::forward(const WindowEvent& e) {
    if (e.type == WindowEvent::Quit) engine::Engine::instance().requestQuit(0);
    if (e.type == WindowEvent::FocusGained || e.type == WindowEvent::FocusLost)
        KVSDK::KVSdkManager::OnApplicationFocus(e.type == WindowEvent::FocusGained);
    EngineSetup::feed(e);
}

namespace {

// What one run of the program holds from the window's opening to the end.
struct Session {
    AppOptions opt;
    std::unique_ptr<Window> window;
    std::unique_ptr<FrameRenderer> renderer;
    // The screenshot is of the run's last frame, whatever ends the run; why none was written otherwise.
    bool shotWritten = false;
    std::string shotProblem;
};

// The options read and the content and display checked: the exit code when the program ends here.
std::optional<int> checkOptions(Session& s, int argc, char** argv) {
    AppOptions& opt = s.opt;
    opt = AppOptions::parse(argc, argv);
    if (!opt.error.empty()) {
        std::fprintf(stderr, "game: %s\n%s", opt.error.c_str(), AppOptions::usage().c_str());
        return 2;
    }
    if (opt.help) {
        std::printf("%s", AppOptions::usage().c_str());
        return 0;
    }
    // Before any window: without content the game would only show an empty one.
    std::string content = opt.contentDir.empty() ? engine::BundleLoader::contentRoot() : opt.contentDir;
    if (std::string why = contentProblem(content); !why.empty()) {
        std::fprintf(stderr, "game: %s\n", why.c_str());
        return 2;
    }
    if (!opt.headless && !haveDisplay()) {
        engine::Log::info("no display: running headless");
        opt.headless = true;
    }
    return std::nullopt;
}

// A window when playing, or a hidden one when a headless run wants a screenshot; the exit code when
// the program cannot go on without it.
std::optional<int> openWindow(Session& s) {
    const AppOptions& opt = s.opt;
    bool wantWindow = !opt.headless || !opt.screenshot.empty();
    if (!wantWindow) return std::nullopt;
    if (!haveDisplay()) {
        std::fprintf(stderr, "game: --screenshot needs a display (run it under xvfb-run)\n");
        return 2;
    }
    s.window = std::make_unique<Window>();
    std::string err;
    if (!s.window->open(kDesignW, kDesignH, opt.headless, err)) {
        std::fprintf(stderr, "game: cannot open a window: %s\n", err.c_str());
        if (!opt.headless) return 1;
        s.window.reset();
        return std::nullopt;
    }
    s.renderer = std::make_unique<FrameRenderer>();
    if (!s.renderer->init()) {
        std::fprintf(stderr, "game: renderer failed to start\n");
        return 1;
    }
    ToolsUI::painter = [r = s.renderer.get()](engine::ui::Node* n, float scale) { return r->paintNode(n, scale); };
    return std::nullopt;
}

void startAutoplay(const AppOptions& opt) {
    if (!opt.autoplay) return;
    AutoPlayer::Mode mode = AutoPlayer::Mode::Normal;
    AutoPlayer::parseMode(opt.mode, mode);
    // `--mode all` without `--stages` plays each mode's own count.
    int runs = mode == AutoPlayer::Mode::All && !opt.stagesSet ? 0 : opt.autoplayStages;
    AutoPlayer::start(runs, AutoPlayer::Style::Win, mode, opt.bonusStage);
}

// The frames: window events in, one engine step, the frame drawn (and the last one saved as the
// screenshot), paced in a window.
void runFrames(Session& s) {
    const AppOptions& opt = s.opt;
    auto& engine = engine::Engine::instance();
    // The scripted player ends the run itself; the bound keeps a stuck one from running for ever.
    long defaultFrames = opt.autoplay ? kAutoplayFrameBound : (opt.headless ? kDefaultHeadlessFrames : -1);
    long frames = opt.frames >= 0 ? opt.frames : defaultFrames;
    const double frameDt = 1.0 / kTargetFps;
    using clk = std::chrono::steady_clock;
    auto last = clk::now();
    std::vector<WindowEvent> events;
    // The window keeps the target frame rate whatever vsync gives; headless runs go flat out.
    FramePacer pacer(kTargetFps);
    bool paced = !opt.headless || opt.realtime;
    FrameTimeLog frameTimes;
    const auto runStart = clk::now();
    s.shotProblem = s.renderer ? "the run drew no frame" : "no window to draw in";
    for (long f = 0; (frames < 0 || f < frames) && !engine.quitRequested(); ++f) {
        const auto frameStart = clk::now();
        if (s.window) {
            events.clear();
            s.window->poll(events);
            for (auto& e : events) GameApp::forward(e);
        }
        double dt = frameDt;
        if (!opt.headless) {
            auto now = clk::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.step(dt);
        if (s.renderer && s.window) {
            s.renderer->draw(s.window->width(), s.window->height());
            // The loop ends after this frame when the bound is reached or a quit was asked (the scripted
            // player's end, the window closed, the back key's dialog).
            bool lastFrame = (frames >= 0 && f + 1 == frames) || engine.quitRequested();
            if (lastFrame && !opt.screenshot.empty()) {
                std::string err;
                s.shotWritten = saveScreenshot(opt.screenshot, s.window->width(), s.window->height(), err);
                if (s.shotWritten) {
                    engine::Log::info("screenshot written to " + opt.screenshot);
                } else {
                    s.shotProblem = err;
                }
            }
            s.window->swap();
        }
        if (opt.frameTimes)
            frameTimes.add(std::chrono::duration<double, std::milli>(clk::now() - frameStart).count());
        if (paced) pacer.wait();
    }
    if (opt.frameTimes) {
        frameTimes.setWallSeconds(std::chrono::duration<double>(clk::now() - runStart).count());
        engine::Log::info(frameTimes.summary());
    }
}

// The save flushed and the window closed; the exit code says how the run ended.
int finish(Session& s) {
    const AppOptions& opt = s.opt;
    auto& engine = engine::Engine::instance();
    // Whatever changed since the last timed flush is written before leaving.
    FileRecord::flush();
    bool saveFailed = FileRecord::lastSaveFailed();
    ToolsUI::painter = nullptr;
    s.renderer.reset();
    if (s.window) s.window->close();
    if (opt.autoplay && !AutoPlayer::finished()) {
        std::fprintf(stderr, "game: the scripted player did not finish in %llu frames (%d runs, %d won)\n",
                     static_cast<unsigned long long>(engine.clock().frameCount()), AutoPlayer::runsDone(),
                     AutoPlayer::wins());
        return 3;
    }
    if (saveFailed && opt.headless) {
        std::fprintf(stderr, "game: the last save failed: progress of this run is not on disk\n");
        return 4;
    }
    if (!opt.screenshot.empty() && !s.shotWritten) {
        std::fprintf(stderr, "game: no screenshot written to %s: %s\n", opt.screenshot.c_str(),
                     s.shotProblem.c_str());
        return 5;
    }
    return engine.exitCode();
}

}  // namespace

int GameApp::run(int argc, char** argv) {
    Session s;
    if (auto code = checkOptions(s, argc, argv)) return *code;
    uint64_t seed = s.opt.seedSet
                        ? s.opt.seed
                        : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Engine::instance().random().setSeed(seed);
    if (auto code = openWindow(s)) return *code;
    EngineSetup::start(s.opt, !s.opt.headless);
    if (s.window) {
        EngineSetup::setScreenSize(s.window->width(), s.window->height());
    } else {
        EngineSetup::setScreenSize(kDesignW, kDesignH);
    }
    startGame(nullptr);
    startAutoplay(s.opt);
    runFrames(s);
    return finish(s);
}
