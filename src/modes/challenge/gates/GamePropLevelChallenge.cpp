/*
 * Moves one of the hero's levels, passed by reference, and plays the matching effect.
 */
#include "modes/challenge/gates/GamePropLevelChallenge.h"

#include "modes/challenge/mgrChallengeGame.h"

void GamePropLevelChallenge::levelGate(GamePlayerChallenge& hero, int& level, int addEff, int reduceEff) {
    bHited = true;
    // The wrong way swaps what the colours mean.
    bool up = bAdd != mgrChallengeGame::bWrongWay;
    // A reduce gate (bAdd false) on the wrong way gives up = true and raises the level.
    if (up) {
        ++level;
        hero.playAddEffect(addEff);
    } else {
        --level;
        hero.playReduceEffect(reduceEff);
    }
    object()->setActive(false);
    ChallengeGate::toast(skillName);
}
