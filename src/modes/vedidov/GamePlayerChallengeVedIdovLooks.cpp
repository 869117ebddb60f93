// The arena hero's looks: model, ring, level-up effects, pendant and animations.
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

void GamePlayerChallengeVedIdov::refreshRoleShape() {}
void GamePlayerChallengeVedIdov::addRoundEff() {}
void GamePlayerChallengeVedIdov::playRoleMoveAni() {}
void GamePlayerChallengeVedIdov::playRoleIdleAni() {}
void GamePlayerChallengeVedIdov::onRoleLevelChanged() {}
void GamePlayerChallengeVedIdov::onWrongWayStart() {}
