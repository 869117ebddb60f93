// Draws the front screens in a hidden window and writes screenshots of them.
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "app/EngineSetup.h"
#include "app/FrameRenderer.h"
#include "app/Window.h"
#include "app/render/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/Package.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "ui/common/PanelLoading.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelSetting.h"

namespace {

bool addPackage(const std::string& name) {
    auto r =
        engine::ui::LayoutCompiler::compileFolder(std::string(GR_SOURCE_DIR "/assets/Game/fgui/") + name);
    if (!r.ok) {
        std::fprintf(stderr, "frontshots: %s: %s\n", name.c_str(),
                     r.errors.empty() ? "" : r.errors[0].c_str());
        return false;
    }
    return engine::ui::Package::addPackage(r.bytes) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : ".";
    AppOptions opt;
    EngineSetup::start(opt, false);
    Window window;
    std::string err;
    if (!window.open(576, 1024, true, err)) {
        std::fprintf(stderr, "frontshots: no window: %s\n", err.c_str());
        return 1;
    }
    EngineSetup::setScreenSize(window.width(), window.height());
    FrameRenderer renderer;
    if (!renderer.init()) return 1;
    for (const char* p : {"base", "main", "load", "channel"}) {
        if (!addPackage(p)) return 1;
    }
    Director::init();

    auto& engine = engine::Engine::instance();
    auto shot = [&](int frames, const std::string& file) {
        for (int i = 0; i < frames; ++i) {
            engine.step(1.0 / 60.0);
            renderer.draw(window.width(), window.height());
            window.swap();
        }
        renderer.draw(window.width(), window.height());
        if (!saveScreenshot(out + "/" + file, window.width(), window.height(), err)) {
            std::fprintf(stderr, "frontshots: %s\n", err.c_str());
            return false;
        }
        window.swap();
        return true;
    };

    auto* loading = Director::openPanel<PanelLoading>(std::any(1));
    engine.step(1.0 / 60.0);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, 0.62f);
    bool ok = shot(10, "loading.png");
    loading->close(true);
    Director::openPanel<PanelMain>();
    ok = shot(10, "menu.png") && ok;
    Director::openPanel<PanelSetting>();
    ok = shot(40, "settings.png") && ok;
    window.close();
    return ok ? 0 : 1;
}
