/*
 * Brings up the engine's parts for a run and then passes window events on to its input. start()
 * applies the folder overrides first, then attaches the scene, input, UI root and tweens, and last
 * installs one audio backend. setScreenSize() serves both the caller's initial size and later
 * Resize events arriving through feed(), so the UI root and the cameras change size together.
 */
#include "app/EngineSetup.h"

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/res/BundleLoader.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Root.h"

void EngineSetup::start(const AppOptions& o, bool withAudioDevice) {
    // An empty option leaves the engine's own folder in use.
    if (!o.dataDir.empty()) engine::DataFolder::setRoot(o.dataDir);
    if (!o.contentDir.empty()) engine::BundleLoader::setContentRoot(o.contentDir);
    engine::Scene::instance().attach();
    // Projectiles pass through each other: nothing in the game listens to bullet-on-bullet contacts,
    // and a volley of them would otherwise fill the physics step with such pairs.
    const int bullet = engine::Layers::getOrAdd("Bullet");
    engine::Scene::instance().physics().setLayerCollision(bullet, bullet, false);
    engine::Input::install();
    engine::ui::Root::install();
    engine::Tweens::install();
    if (withAudioDevice) {
        auto sdl = std::make_unique<engine::SdlAudioBackend>();
        // The backend is handed over only after its device has opened. If that fails, it is
        // destroyed at the end of this block and control falls through to the silent one.
        if (sdl->open()) {
            engine::AudioBackend::install(std::move(sdl));
            return;
        }
        engine::Log::info("no audio device: sound is silent");
    }
    // Reached when no device was asked for and when opening one failed, so start() installs a
    // backend on every path.
    engine::AudioBackend::install(std::make_unique<engine::SilentAudioBackend>());
}

void EngineSetup::setScreenSize(int width, int height) {
    engine::ui::Root::instance().setScreenSize(static_cast<float>(width), static_cast<float>(height));
    engine::Camera::setScreenSize(width, height);
}

namespace {
// Escape is the phone's back key on the desktop.
engine::Key mapKey(int sym) {
    // Done for key down and key up alike, so a press and its release name the same engine key.
    engine::Key k = engine::Input::keyFromSdl(sym);
    return k == engine::Key::Escape ? engine::Key::Back : k;
}
}  // namespace

void EngineSetup::feed(const WindowEvent& e) {
    switch (e.type) {
        case WindowEvent::PointerDown:
            engine::Input::touchBegin(e.x, e.y);
            break;
        case WindowEvent::PointerMove:
            engine::Input::touchMove(e.x, e.y);
            break;
        case WindowEvent::PointerUp:
            engine::Input::touchEnd(e.x, e.y);
            break;
        case WindowEvent::Wheel:
            engine::Input::wheel(e.x, e.y, e.wheel);
            break;
        case WindowEvent::KeyDown:
            // Keys the engine does not know map to None and are dropped here.
            if (auto k = mapKey(e.key); k != engine::Key::None) engine::Input::keyDown(k);
            break;
        case WindowEvent::KeyUp:
            if (auto k = mapKey(e.key); k != engine::Key::None) engine::Input::keyUp(k);
            break;
        case WindowEvent::Resize:
            // A Resize event carries the new width and height in x and y, the fields that hold a
            // position for pointer events.
            setScreenSize(static_cast<int>(e.x), static_cast<int>(e.y));
            break;
        case WindowEvent::Quit:
        case WindowEvent::FocusGained:  // the app tells the SDK; nothing for the engine's input
        case WindowEvent::FocusLost:
            break;
    }
}
