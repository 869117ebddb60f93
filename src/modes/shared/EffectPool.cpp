/*
 * Lends out effect copies and takes them back under a key made from the prefab path. take() is the
 * common source, place() and showAt() position what it yields, and putBack() returns it at once or
 * by timer. A pooled copy arrives within the call but a loaded one may come later, so callers must
 * handle both orders.
 */
#include "modes/shared/EffectPool.h"

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Timer.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/ScenePool.h"

std::string EffectPool::keyOf(const std::string& path) { return "effect_pool" + path; }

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
    // A load that made nothing passes null on, and there is then nothing to return.
    if (!obj) return;
    if (seconds <= 0) {
        ScenePool::put(keyOf(path), obj);
        return;
    }
    // The effect may be destroyed before the timer fires, so the timer holds it weakly.
    engine::WeakRef<engine::SceneObject> ref(obj);
    Timer::callLater(
        seconds,
        [path, ref]() {
            if (engine::SceneObject* o = ref.get()) ScenePool::put(keyOf(path), o);
        },
        owner);
}

void EffectPool::place(const std::string& path, const engine::Object* owner,
                       std::function<engine::SceneObject*()> holder, const Spot& spot,
                       std::function<void(engine::SceneObject*)> placed) {
    take(path, owner, holder, [path, holder, spot, placed](engine::SceneObject* eff) {
        if (!eff) return;
        // The holder is asked for again on arrival, since it may have gone while the copy was
        // loading.
        engine::SceneObject* h = holder ? holder() : nullptr;
        if (!h) {
            putBack(0, path, eff);
            return;
        }
        // Parenting comes first, because the local scale and position set below are relative to
        // the holder.
        eff->setParent(h, spot.keepWorld);
        if (spot.scale > 0) eff->setLocalScale(glm::vec3(spot.scale));
        if (spot.local)
            eff->setLocalPosition(spot.at);
        else
            eff->setPosition(spot.at);
        eff->setActive(true);
        if (placed) placed(eff);
    });
}

void EffectPool::show(const std::string& path, const engine::Object* owner,
                      std::function<engine::SceneObject*()> holder, const Spot& spot, float seconds) {
    // The copy comes only while owner lives (take's rule), so the timer may hang on it.
    place(path, owner, std::move(holder), spot,
          [path, seconds, owner](engine::SceneObject* eff) { putBack(seconds, path, eff, owner); });
}

void EffectPool::showAt(const std::string& path, float seconds, const glm::vec3& pos, float scale) {
    if (path.empty()) return;
    take(path, nullptr, {}, [path, seconds, pos, scale](engine::SceneObject* eff) {
        if (!eff) return;
        // A pooled copy may still hang under an earlier parent; detaching it first makes the local
        // scale its world scale.
        eff->setParent(nullptr, true);
        eff->setActive(true);
        eff->setPosition(pos);
        eff->setLocalScale(glm::vec3(scale));
        putBack(seconds, path, eff);
    });
}
