// Draws the shared alert screens in a hidden window and writes screenshots of them.
#include <cstdio>
#include <functional>
#include <string>

#include "app/AppOptions.h"
#include "app/EngineSetup.h"
#include "app/FrameRenderer.h"
#include "app/Window.h"
#include "app/render/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/Package.h"
#include "framework/core/Director.h"
#include "ui/common/ViewTipItem.h"
#include "ui/common/mgrAlert.h"

namespace {

bool addPackage(const std::string& name) {
    auto r =
        engine::ui::LayoutCompiler::compileFolder(std::string(GR_SOURCE_DIR "/assets/Game/fgui/") + name);
    if (!r.ok) {
        std::fprintf(stderr, "uishots: %s: %s\n", name.c_str(), r.errors.empty() ? "" : r.errors[0].c_str());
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
        std::fprintf(stderr, "uishots: no window: %s\n", err.c_str());
        return 1;
    }
    EngineSetup::setScreenSize(window.width(), window.height());
    FrameRenderer renderer;
    if (!renderer.init()) return 1;
    for (const char* p : {"base", "main", "load"}) {
        if (!addPackage(p)) return 1;
    }
    Director::init();
    ViewTipItem::init();

    auto& engine = engine::Engine::instance();
    auto shot = [&](int frames, const std::string& file) {
        for (int i = 0; i < frames; ++i) {
            engine.step(1.0 / 60.0);
            renderer.draw(window.width(), window.height());
            window.swap();
        }
        renderer.draw(window.width(), window.height());
        if (!saveScreenshot(out + "/" + file, window.width(), window.height(), err)) {
            std::fprintf(stderr, "uishots: %s\n", err.c_str());
            return false;
        }
        window.swap();
        return true;
    };

    mgrAlert::alertText("金币不足!");
    mgrAlert::alertText("体力 +5");
    mgrAlert::alertText("恭喜通关，获得 120 金币");
    bool ok = shot(20, "toast.png");
    for (int i = 0; i < 200; ++i) engine.step(1.0 / 60.0);
    mgrAlert::alertDialog(
        "确定要放弃本局吗？\n放弃后本局获得的金币将不会保留。", [] {}, [] {});
    ok = shot(40, "dialog.png") && ok;
    if (auto* d = Director::findPanel<PanelBase>(PANEL_LAYER::UI_TOP)) d->close(true);
    Director::showWait("uishots");
    ok = shot(40, "wait.png") && ok;
    window.close();
    return ok ? 0 : 1;
}
