#include "modes/challenge/GameBulletChallenge.h"

#include "engine/scene/SceneObject.h"
#include "framework/core/KVEventDispatcher.h"

void GameBulletChallenge::doDead() {
    engine::SceneObject* obj = object();
    // Already pooled: a projectile ends once.
    if (!obj || !obj->activeSelf()) return;
    if (bulletId == kFeiJianId) KVEventDispatcher::DispatchEventImm(MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE);
    GameBullet::doDead();
}
