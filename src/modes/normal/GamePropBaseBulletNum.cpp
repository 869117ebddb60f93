/*
 * Awards levelPoint role-level points, clears the count of red doors passed in a row, and
 * announces bulletId as decimal text unless it is 0.
 */
#include "modes/normal/GamePropBaseBulletNum.h"

#include "engine/scene/SceneObject.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/mgrGame.h"

void GamePropBaseBulletNum::act(GamePlayer& hero) {
    bHited = true;
    hero.playAddEffect(0);
    object()->setActive(false);
    mgrGame::addRoleLevelPoint(levelPoint);
    mgrGame::clearContinuousPassRedDoorCount();
    if (bulletId != 0)
        KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_BASE_BULLET_CHANGED, std::to_string(bulletId));
}
