/*
 * Adds the pad's role points, with the reward pick allowed.
 */
#include "modes/challenge/gates/GameRoleLevelChallenge.h"

#include "modes/challenge/mgrChallengeGame.h"

void GameRoleLevelChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    mgrChallengeGame::addRoleLevelPoint(levelPoint, nullptr, false);
    hero.playAddEffect(7);
    // Must follow addRoleLevelPoint: the power is looked up by the level just reached.
    hero.addPower(ChallengeGate::rolePower(), object()->position());
}
