// The arena hero's looks and weapon squad: model, ring, level-up effects, pendant, animations.
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

void GamePlayerChallengeVedIdov::refreshRoleShape() {}
void GamePlayerChallengeVedIdov::addRoundEff() {}
void GamePlayerChallengeVedIdov::addGuaJian() {}
void GamePlayerChallengeVedIdov::playRoleMoveAni() {}
void GamePlayerChallengeVedIdov::playRoleIdleAni() {}
void GamePlayerChallengeVedIdov::playRoleAtkAni() {}
void GamePlayerChallengeVedIdov::tryPoolBack(float, const std::string&, engine::SceneObject*) {}
void GamePlayerChallengeVedIdov::playAddEffect(int) {}
void GamePlayerChallengeVedIdov::playReduceEffect(int) {}
void GamePlayerChallengeVedIdov::playEffect1() {}
void GamePlayerChallengeVedIdov::playEffect2() {}
void GamePlayerChallengeVedIdov::onRoleLevelChanged() {}
void GamePlayerChallengeVedIdov::onWrongWayStart() {}
void GamePlayerChallengeVedIdov::addWeaponSquad() {}
void GamePlayerChallengeVedIdov::removeWeaponSquad() {}
void GamePlayerChallengeVedIdov::loadRoleModel(const std::string&, float, bool) {}
