#include "modes/shared/EffectPool.h"

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Timer.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/ScenePool.h"

namespace {
EffectPool::KeyOf& keyFn() {
    static EffectPool::KeyOf f;
    return f;
}
}  // namespace

void EffectPool::setKeyOf(KeyOf k) { keyFn() = std::move(k); }

std::string EffectPool::keyOf(const std::string& path) { return keyFn() ? keyFn()(path) : path; }

void EffectPool::take(const std::string& path, const engine::Object* owner,
                      std::function<engine::SceneObject*()> parent,
                      std::function<void(engine::SceneObject*)> done) {
    if (engine::SceneObject* pooled = ScenePool::take(keyOf(path))) {
        done(pooled);
        return;
    }
    RunAssets::loadAndCreate(path, 0, owner, std::move(parent), std::move(done));
}

void EffectPool::putBack(float seconds, const std::string& path, engine::SceneObject* obj,
                         const engine::Object* owner) {
    if (!obj) return;
    if (seconds <= 0) {
        ScenePool::put(keyOf(path), obj);
        return;
    }
    engine::WeakRef<engine::SceneObject> ref(obj);
    Timer::callLater(
        seconds,
        [path, ref]() {
            if (engine::SceneObject* o = ref.get()) ScenePool::put(keyOf(path), o);
        },
        owner);
}

void EffectPool::showAt(const std::string& path, float seconds, const glm::vec3& pos, float scale) {
    if (path.empty()) return;
    take(path, nullptr, {}, [path, seconds, pos, scale](engine::SceneObject* eff) {
        if (!eff) return;
        eff->setParent(nullptr, true);
        eff->setActive(true);
        eff->setPosition(pos);
        eff->setLocalScale(glm::vec3(scale));
        putBack(seconds, path, eff);
    });
}
