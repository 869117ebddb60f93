/*
 * Adds addNum to the bullet count of the hero and the live followers, clears the count of red
 * doors passed in a row, and announces a new bullet unless bulletId is 0.
 */
#include "modes/normal/GamePropBulletNum.h"

#include "engine/scene/SceneObject.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/normal/GameFollower.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/mgrGame.h"

void GamePropBulletNum::act(GamePlayer& hero) {
    bHited = true;
    hero.bulletNum += addNum;
    hero.playAddEffect(2);
    object()->setActive(false);
    for (auto& ref : hero.followPerfabList) {
        engine::SceneObject* o = ref.get();
        GameFollower* f = o ? o->getComponent<GameFollower>() : nullptr;
        // The list may hold expired references or objects without a GameFollower.
        if (!f) continue;
        f->bulletNum += addNum;
        f->playAddEffect();
    }
    mgrGame::clearContinuousPassRedDoorCount();
    if (bulletId != 0)
        KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_BULLET_CHANGED, std::to_string(bulletId));
}
