/*
 * Takes a number object from the pool or, when that is empty, makes one from a loaded template;
 * both ways end in the same placing and animation. The animation's last step puts the copy into
 * the pool, where later calls find it. A load can finish after the caller's objects have gone, so
 * its callback holds them weakly and checks them first.
 */
#include "modes/shared/HurtNumber.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "modes/shared/HitPointBody.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/ScenePool.h"

namespace {

void present(engine::SceneObject* num, engine::SceneObject* parent, const glm::vec3& at, int damage) {
    auto& rnd = engine::Engine::instance().random();
    float dx = static_cast<float>(rnd.rangeFloat(-1, 1));
    float dy = static_cast<float>(rnd.rangeInt(0, 1));
    float rise = static_cast<float>(rnd.rangeFloat(2, 3));
    num->setParent(parent, true);
    num->setActive(true);
    // A world position, written after the parent is set so that the parent's transform does not
    // shift it.
    num->setPosition(glm::vec3(at.x + dx, at.y + dy, at.z + 1.5f));
    HitPointBody::writeNumber(num, damage);
    // Measured from at.y, not from the start height: a start at +1 with a rise of 2 climbs 1, a
    // start at +0 with a rise of 3 climbs 3.
    glm::vec3 top(at.x + dx, at.y + rise, at.z + 1.5f);
    // A tween left from an earlier showing could otherwise move this copy or pool it too soon.
    engine::Tweens::kill(num);
    auto seq = engine::Tweens::sequence();
    seq->setTarget(num);
    seq->append(engine::SceneTweens::move(num, top, 0.2f));
    seq->appendInterval(0.3f);
    engine::WeakRef<engine::SceneObject> ref(num);
    seq->appendCallback([ref]() {
        if (engine::SceneObject* o = ref.get()) ScenePool::put(HurtNumber::kPoolKey, o);
    });
}

}  // namespace

void HurtNumber::show(engine::SceneObject* parent, const glm::vec3& at, int damage,
                      const engine::Object* owner, const std::string& prefab) {
    if (engine::SceneObject* pooled = ScenePool::take(kPoolKey)) {
        present(pooled, parent, at, damage);
        return;
    }
    engine::WeakRef<engine::SceneObject> parentRef(parent);
    engine::WeakRef<const engine::Object> ownerRef(owner);
    // An empty weak reference cannot tell "never given" from "gone since", so this is noted now; a
    // call without parent or owner still shows its number.
    bool hadParent = parent != nullptr;
    bool hadOwner = owner != nullptr;
    RunAssets::loadTemplate(prefab, 0, nullptr,
                            [parentRef, ownerRef, hadParent, hadOwner, at, damage](RunAssets::TemplatePtr t) {
                                if (!t) return;
                                engine::SceneObject* num = RunAssets::instantiate(t, nullptr);
                                if (!num) return;
                                engine::SceneObject* p = parentRef.get();
                                // The target went meanwhile: keep the copy for the next hit.
                                if ((hadOwner && !ownerRef) || (hadParent && !p)) {
                                    ScenePool::put(kPoolKey, num);
                                    return;
                                }
                                present(num, p, at, damage);
                            });
}
