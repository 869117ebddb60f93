/*
 * Hands out effect objects by path, from the scene pool when it holds one and by loading
 * otherwise, and takes them back at once or after a delay. Both directions build the pool key with
 * getEffectPoolKey, so an object is found again under the path it was returned with.
 */
#include "modes/normal/EffectPool.h"

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Timer.h"
#include "modes/normal/NormalAssets.h"
#include "modes/normal/ScenePool.h"
#include "modes/normal/mgrGame.h"

void EffectPool::take(const std::string& path, const engine::Object* owner,
                      std::function<engine::SceneObject*()> parent,
                      std::function<void(engine::SceneObject*)> done) {
    if (engine::SceneObject* pooled = ScenePool::take(mgrGame::getEffectPoolKey(path))) {
        // Here done runs before take returns, and parent is not called.
        done(pooled);
        return;
    }
    NormalAssets::loadAndCreate(path, 0, owner, std::move(parent), std::move(done));
}

void EffectPool::putBack(float seconds, const std::string& path, engine::SceneObject* obj,
                         const engine::Object* owner) {
    if (!obj) return;
    if (seconds <= 0) {
        ScenePool::put(mgrGame::getEffectPoolKey(path), obj);
        return;
    }
    // The object may be destroyed during the wait; the reference then yields null and nothing is
    // pooled.
    engine::WeakRef<engine::SceneObject> ref(obj);
    Timer::callLater(
        seconds,
        [path, ref]() {
            if (engine::SceneObject* o = ref.get()) ScenePool::put(mgrGame::getEffectPoolKey(path), o);
        },
        owner);
}
