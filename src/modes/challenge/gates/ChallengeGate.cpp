/*
 * Small helpers the road's gates call from act, reading the role level kept by mgrChallengeGame.
 */
#include "modes/challenge/gates/ChallengeGate.h"

#include "framework/data/db.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunFeedback.h"

void ChallengeGate::toast(const std::string& skillName) {
    if (!skillName.empty()) RunFeedback::alertText(skillName);
}

// Looks the row up by the current roleLevel, so add role points before calling; a level without a
// row gives 0.
int ChallengeGate::rolePower() {
    const auto* row = db::get_challenge_role_level_up_db(std::to_string(mgrChallengeGame::roleLevel));
    return row ? row->addPower : 0;
}
