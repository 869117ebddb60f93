/*
 * Uses the gate up and stores its way in the run manager before announcing the choice, so that
 * listeners find the way already set.
 */
#include "modes/vedidov/GamePropVedIdovSelectWayChallenge.h"

#include "framework/core/KVEventDispatcher.h"
#include "framework/core/BASE_MSG.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

void GamePropVedIdovSelectWayChallenge::act(GamePlayerChallengeVedIdov&) {
    useUp();
    if (bWrongWay) mgrChallengeVedIdovGame::bWrongWay = true;
    if (bRightWay) mgrChallengeVedIdovGame::bRightWay = true;
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE);
}
