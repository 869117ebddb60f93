/*
 * Leaves the whole effect to levelGate, which is given bulletRateLevel.
 */
#include "modes/normal/GamePropBulletRate.h"

#include "modes/normal/GamePlayer.h"

void GamePropBulletRate::act(GamePlayer& hero) {
    levelGate(hero, hero.bulletRateLevel, bAdd, 1, 1, skillName);
}
