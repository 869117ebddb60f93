#pragma once
// A frame hook owned by a module singleton: install() adds it once and adds it again after
// Engine::reset() dropped it, so long-lived services keep being polled in tests and in the app.
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

class FrameHook {
  public:
    // Adds fn to the phase unless this hook is still installed.
    void install(FramePhase phase, Engine::Hook fn, int order = 0) {
        if (!alive_.expired()) return;
        auto token = std::make_shared<char>(1);
        alive_ = token;
        id_ = Engine::instance().addHook(
            phase, [token, fn = std::move(fn)] { fn(); }, order);
    }
    void remove() {
        if (!alive_.expired()) Engine::instance().removeHook(id_);
        alive_.reset();
    }
    bool installed() const { return !alive_.expired(); }

  private:
    // The token lives inside the hook's closure: it expires when the engine drops the hook.
    std::weak_ptr<char> alive_;
    int id_ = 0;
};

}  // namespace engine
