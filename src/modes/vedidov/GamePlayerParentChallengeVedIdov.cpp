/*
 * Resets the run's values when the carrier starts, then steps the hero once a frame for as long as
 * canRuning allows. From the start on it hears two messages: one shakes the camera rig, the other
 * sets the flag that doForwardMove hands to the shared route walk. Both handlers capture the
 * carrier itself, so onDestroy must remove them or a later message would reach a dead object.
 */
#include "modes/vedidov/GamePlayerParentChallengeVedIdov.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/shared/RouteRail.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

void GamePlayerParentChallengeVedIdov::start() {
    // The run's reset: it also empties the start's silent weapon-1 level, so a run begins with every
    // weapon at 0 unless a pick raises one.
    mgrChallengeVedIdovGame::clearAttrValue();
    KVEventDispatcher::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this,
                                     [this](const std::any&) { RouteRail::shake(nodeCamera.get()); });
    // A message without a bool counts as false and lifts the stop.
    KVEventDispatcher::RegisterEvent(
        GamePlayerChallenge::FORWARD_MOVE_STAGE_CHANGED, this,
        [this](const std::any& d) { bStopForwardMove = eventValue<bool>(d, false); });
}

void GamePlayerParentChallengeVedIdov::update() {
    GamePlayerChallengeVedIdov* hero = playerRef.get();
    if (hero && hero->canRuning()) hero->customUpdate();
}

void GamePlayerParentChallengeVedIdov::doForwardMove() {
    GamePlayerChallengeVedIdov* hero = playerRef.get();
    // Without a hero the factor is 1.
    forwardMove(object(), bStopForwardMove, hero && hero->bJinXian ? kJinXianFactor : 1.0f);
}

void GamePlayerParentChallengeVedIdov::onDestroy() { KVEventDispatcher::RemoveEvent(this); }
