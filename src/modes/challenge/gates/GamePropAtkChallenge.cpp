/*
 * Applies the attack gate: a signed deltaLevel goes to the manager, and the wrong way does not
 * swap it.
 */
#include "modes/challenge/gates/GamePropAtkChallenge.h"

#include "modes/challenge/mgrChallengeGame.h"

void GamePropAtkChallenge::act(GamePlayerChallenge& hero) {
    bHited = true;
    mgrChallengeGame::addRoleAtkLevel(bAdd ? deltaLevel : -deltaLevel);
    if (bAdd) hero.playAddEffect(6);
    object()->setActive(false);
    ChallengeGate::toast(skillName);
}
