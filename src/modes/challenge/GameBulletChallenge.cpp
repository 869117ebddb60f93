/*
 * Ends challenge projectiles and creates an orb's blast, which is itself a projectile component
 * carrying the orb's id and the given power.
 */
#include "modes/challenge/GameBulletChallenge.h"

#include "engine/scene/SceneObject.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "modes/shared/RunAssets.h"

void GameBulletChallenge::doDead() {
    engine::SceneObject* obj = object();
    // Already pooled: a projectile ends once.
    if (!obj || !obj->activeSelf()) return;
    // Dispatched immediately and ahead of the base class's own ending, so the listeners run before
    // that ending starts.
    if (bulletId == kFeiJianId) KVEventDispatcher::DispatchEventImm(MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE);
    GameBullet::doDead();
}

void GameBulletChallenge::orbBlast(const engine::Object* owner, engine::SceneObject* parent,
                                   const glm::vec3& p, int power) {
    // The parent may be gone by the time the prefab has loaded, so it is held weakly and looked up
    // only then.
    engine::WeakRef<engine::SceneObject> parentRef(parent);
    RunAssets::loadAndCreate(
        kOrbBlast, 20, owner, [parentRef]() { return parentRef.get(); },
        [p, power](engine::SceneObject* blast) {
            if (!blast) return;
            blast->setPosition(p + glm::vec3(0, 2, 0));
            if (auto* b = blast->getComponent<GameBulletChallenge>()) {
                // With the orb's id, passesWalls() holds for the blast as well.
                b->bulletId = kOrbId;
                b->power = power;
            }
            // A blast is a moment: it goes after a second rather than piling up.
            engine::WeakRef<engine::SceneObject> ref(blast);
            Timer::callLater(
                1.0f,
                [ref]() {
                    if (engine::SceneObject* b = ref.get()) b->destroyImmediate();
                },
                blast);
        });
}
