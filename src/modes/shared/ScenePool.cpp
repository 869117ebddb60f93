/*
 * Wraps each scene object in a small shared record holding a weak handle, so an object destroyed
 * while stored is noticed only when it is taken.
 */
#include "modes/shared/ScenePool.h"

#include <memory>

#include "engine/scene/SceneObject.h"
#include "framework/core/Pool.h"

namespace {
struct PooledSceneObject {
    engine::WeakRef<engine::SceneObject> ref;
};
}  // namespace

void ScenePool::put(const std::string& key, engine::SceneObject* obj) {
    if (!obj || !obj->isAlive()) return;
    obj->setActive(false);
    obj->setParent(nullptr, true);
    auto item = std::make_shared<PooledSceneObject>();
    item->ref.reset(obj);
    Pool& pool = Pool::Inst();
    pool.putByKey(key, item);
}

engine::SceneObject* ScenePool::take(const std::string& key) {
    // Skips records whose object has died and tries the next one, so null means nothing usable is
    // left; count() makes no such check.
    while (auto p = Pool::Inst().getByKey<PooledSceneObject>(key, false)) {
        if (engine::SceneObject* obj = p->ref.get()) return obj;
    }
    return nullptr;
}

size_t ScenePool::count(const std::string& key) { return Pool::Inst().count(key); }

void ScenePool::clear(const std::string& key) {
    while (engine::SceneObject* obj = take(key)) obj->destroyImmediate();
}
