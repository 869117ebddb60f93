#pragma once
// The UI packages as the game has them: the build's packed content served through a "Main" object's
// bundle manager and background loader, and packages loaded by name through the game's loader. A screen
// fixture starts with the start-up packages alone; a screen loads its own and those its layout names, as
// in the game; a test that needs more names the package with addShipped.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/res/BundleLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Package.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/ResLoader.h"
#include "framework/assets/mgrDownload.h"

namespace support {

// What the start-up has loaded before the first screen opens: the splash's packages and that of its own
// screens (the wait screen among them).
inline constexpr const char* kStartUpPackages[] = {"load", "base", "channel", "main"};

// Serves packed content from dir through a "Main" object's bundle manager and background loader, as the
// game does; false when its manifest did not load. What an earlier call served goes with its loaders'
// state (the game serves one content; a test may put its own in place of the shipped one).
inline bool serveContent(const std::string& dir) {
    AssetBundleManager::reset();
    ResLoader::reset();
    mgrDownload::reset();
    engine::BundleLoader::reset();
    engine::BundleLoader::setContentRoot(dir);
    engine::SceneObject* m = engine::Scene::instance().createObject("Main");
    m->addComponent<AssetBundleManager>();
    m->addComponent<mgrDownload>();
    bool ready = false;
    AssetBundleManager::Initialize("StreamingAssets", [&] { ready = true; });
    for (int i = 0; i < 20 && !ready; ++i) engine::Engine::instance().step(1.0 / 60);
    if (ready) mgrDownload::startDownload();
    return ready;
}

// Loads a shipped package by name from the served content the way the game does.
inline void addShipped(const std::string& pkg) {
    if (engine::ui::Package::getByName(pkg)) return;
    auto answer = std::make_shared<std::optional<bool>>();
    ResLoader::loadFuiPackageAsync(ResLoader::fuiPackagePath(pkg, pkg), [answer](bool ok) { *answer = ok; });
    for (int i = 0; i < 60 && !answer->has_value(); ++i) engine::Engine::instance().step(1.0 / 60);
    ASSERT_TRUE(answer->value_or(false) && engine::ui::Package::getByName(pkg))
        << "package " << pkg << " not loaded from the packed content";
}

// The build's packed content served and the start-up packages loaded.
inline void startAsShipped() {
    ASSERT_TRUE(serveContent(GR_BUILD_DIR "/content")) << "no packed content in " GR_BUILD_DIR "/content";
    for (const char* pkg : kStartUpPackages) {
        addShipped(pkg);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// The package a "ui://<package>/<item>" address names ("" for none).
inline std::string packageOfUrl(const std::string& url) {
    if (url.rfind("ui://", 0) != 0) return "";
    auto slash = url.find('/', 5);
    return slash == std::string::npos ? "" : url.substr(5, slash - 5);
}

// A widget built alone, outside the screen that holds it in the game: its own package is loaded first.
template <class W>
std::unique_ptr<W> shippedWidget() {
    if (std::string pkg = packageOfUrl(W::URL); !pkg.empty()) addShipped(pkg);
    auto obj = engine::ui::Package::createObjectFromUrl(W::URL);
    W* w = dynamic_cast<W*>(obj.get());
    if (!w) return nullptr;
    obj.release();
    return std::unique_ptr<W>(w);
}

}  // namespace support
