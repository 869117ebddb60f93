/*
 * Leaves the whole effect to levelGate, which is given bulletRangeLevel.
 */
#include "modes/normal/GamePropBulletRange.h"

#include "modes/normal/GamePlayer.h"

void GamePropBulletRange::act(GamePlayer& hero) {
    levelGate(hero, hero.bulletRangeLevel, bAdd, 3, 2, skillName);
}
