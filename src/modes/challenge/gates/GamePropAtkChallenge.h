#pragma once
// The attack gate: the role's attack level up (or down) by deltaLevel.
#include <string>

#include "modes/challenge/gates/ChallengeGate.h"

class GamePropAtkChallenge : public GatePropChallenge {
  public:
    bool bAdd = true;
    int deltaLevel = 1;
    std::string skillName;

  protected:
    void act(GamePlayerChallenge& hero) override;
};
