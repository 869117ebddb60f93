/*
 * Uses the gate up, then gives the hero deltaHp and effect 4.
 */
#include "modes/challenge/gates/GamePropHpAddChallenge.h"

void GamePropHpAddChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    hero.addHpNum(deltaHp);
    hero.playAddEffect(4);
}
