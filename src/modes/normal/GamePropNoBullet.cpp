/*
 * The effect plays and the prop hides even when bSuperGun leaves bNoBulletStage unchanged.
 */
#include "modes/normal/GamePropNoBullet.h"

#include "engine/scene/SceneObject.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/mgrGame.h"

void GamePropNoBullet::act(GamePlayer& hero) {
    bHited = true;
    hero.playNoBulletEffect();
    if (!hero.bSuperGun) mgrGame::bNoBulletStage = true;
    object()->setActive(false);
}
