#include "modes/vedidov/GamePropVedIdovSelectWayChallenge.h"

#include "framework/core/KVEventDispatcher.h"
#include "modes/vedidov/VedIdovMsg.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

void GamePropVedIdovSelectWayChallenge::act(GamePlayerChallengeVedIdov&) {
    useUp();
    if (bWrongWay) mgrChallengeVedIdovGame::bWrongWay = true;
    if (bRightWay) mgrChallengeVedIdovGame::bRightWay = true;
    KVEventDispatcher::DispatchEvent(VedIdovMsg::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE);
}
