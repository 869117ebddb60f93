#pragma once
// A script of window events for a game child (GameChild with autoplay off): steps that each wait for
// their moment, the mouse on a node's centre, keys as the desktop window sends them.
#include <SDL2/SDL_keycode.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/EngineSetup.h"
#include "app/Window.h"
#include "engine/core/Engine.h"
#include "engine/ui/Node.h"
#include "framework/core/Director.h"

namespace e2e::script {

inline void feed(WindowEvent::Type type, float x = 0, float y = 0, int key = 0) {
    EngineSetup::feed(WindowEvent{type, x, y, key});
}

inline void pressEscape() {
    feed(WindowEvent::KeyDown, 0, 0, SDLK_ESCAPE);
    feed(WindowEvent::KeyUp, 0, 0, SDLK_ESCAPE);
}

// A click of the mouse on the node's centre (the screen is the design size here).
inline void click(engine::ui::Node* n) {
    glm::vec2 c = n->localToGlobal({n->width() / 2, n->height() / 2});
    feed(WindowEvent::PointerDown, c.x, c.y);
    feed(WindowEvent::PointerUp, c.x, c.y);
}

template <class T>
T* loaded() {
    T* p = Director::findPanel<T>();
    return p && p->isLoaded() ? p : nullptr;
}

// One step of the script: true when done. Steps run one at a time, each from a later frame.
using Step = std::function<bool()>;

inline void runScript(std::vector<Step> steps) {
    auto at = std::make_shared<size_t>(0);
    auto wait = std::make_shared<int>(0);
    auto all = std::make_shared<std::vector<Step>>(std::move(steps));
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [at, wait, all] {
        if (*at >= all->size()) return;
        if (*wait > 0) {
            --*wait;
            return;
        }
        if ((*all)[*at]()) {
            ++*at;
            *wait = 20;  // let the answer land and the panels animate
        }
    });
}

}  // namespace e2e::script
