/*
 * Announces the change to the golden immortal, then adds role points and pays out power.
 */
#include "modes/challenge/gates/GamePropJinXianChallenge.h"

#include "framework/core/KVEventDispatcher.h"
#include "modes/challenge/mgrChallengeGame.h"

void GamePropJinXianChallenge::testUpdate(bool bVisible) {
    // Off the right way the base class gets false, whatever the caller passed.
    GatePropChallenge::testUpdate(bVisible && mgrChallengeGame::bRightWay);
}

void GamePropJinXianChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    KVEventDispatcher::DispatchEvent(MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE);
    mgrChallengeGame::addRoleLevelPoint(levelPoint, nullptr, true);
    hero.playAddEffect(8);
    // Read after the points went in, so it is the new level's power.
    hero.addPower(ChallengeGate::rolePower(), object()->position());
}
