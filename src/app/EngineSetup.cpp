#include "app/EngineSetup.h"

#include <SDL2/SDL.h>

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/res/BundleLoader.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Root.h"

void EngineSetup::start(const AppOptions& o, bool withAudioDevice) {
    if (!o.dataDir.empty()) engine::DataFolder::setRoot(o.dataDir);
    if (!o.contentDir.empty()) engine::BundleLoader::setContentRoot(o.contentDir);
    engine::Scene::instance().attach();
    engine::Input::install();
    engine::ui::Root::install();
    engine::Tweens::install();
    if (withAudioDevice) {
        auto sdl = std::make_unique<engine::SdlAudioBackend>();
        if (sdl->open()) {
            engine::AudioBackend::install(std::move(sdl));
            return;
        }
        engine::Log::info("no audio device: sound is silent");
    }
    engine::AudioBackend::install(std::make_unique<engine::SilentAudioBackend>());
}

void EngineSetup::setScreenSize(int width, int height) {
    engine::ui::Root::instance().setScreenSize(static_cast<float>(width), static_cast<float>(height));
    engine::Camera::setScreenSize(width, height);
}

namespace {
engine::Key mapKey(int sym) {
    using engine::Key;
    if (sym >= 32 && sym < 127) return engine::keyForChar(static_cast<char>(sym));
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    return Key::None;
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
        case WindowEvent::KeyDown:
            if (auto k = mapKey(e.key); k != engine::Key::None) engine::Input::keyDown(k);
            break;
        case WindowEvent::KeyUp:
            if (auto k = mapKey(e.key); k != engine::Key::None) engine::Input::keyUp(k);
            break;
        case WindowEvent::Resize:
            setScreenSize(static_cast<int>(e.x), static_cast<int>(e.y));
            break;
        case WindowEvent::Quit:
            break;
    }
}
