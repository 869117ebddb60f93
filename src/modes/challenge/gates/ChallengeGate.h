#pragma once
// What the challenge road's gates share: the gate on the challenge hero, the skill's toast and the
// power of the role level reached.
#include <string>

#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/shared/GateProp.h"

using GatePropChallenge = GateProp<GamePlayerChallenge>;

namespace ChallengeGate {
// The skill's name as a toast; nothing for none.
void toast(const std::string& skillName);
// The addPower of the role level reached.
int rolePower();
}  // namespace ChallengeGate
