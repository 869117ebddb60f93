/*
 * Builds a template path from endName and, one second after start, loads it and places the result
 * under this loader's object. The name is read when the timer fires, so it can still be set during
 * that second.
 */
#include "modes/normal/GameEndLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Timer.h"
#include "modes/shared/RunAssets.h"

std::string GameEndLoader::endPath(const std::string& name) {
    return "Assets/Game/res/prefab/newEnd/" + name + ".prefab";
}

void GameEndLoader::start() {
    engine::WeakRef<GameEndLoader> self(this);
    Timer::callLater(
        1,
        [self]() {
            GameEndLoader* l = self.get();
            if (!l) return;
            std::string path = endPath(l->endName);
            engine::Log::info("GameEndLoader str:" + path);
            RunAssets::loadAndCreate(
                path, kPriority, l,
                [self]() -> engine::SceneObject* { return self ? self->object() : nullptr; }, nullptr);
        },
        object());
}
