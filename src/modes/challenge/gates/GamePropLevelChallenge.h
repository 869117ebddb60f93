#pragma once
#include <string>

#include "modes/challenge/gates/ChallengeGate.h"

// Range and rate gates: one level up or down, the meaning of the colour swapped on the wrong way.
class GamePropLevelChallenge : public GatePropChallenge {
  public:
    bool bAdd = true;
    std::string skillName;

  protected:
    void levelGate(GamePlayerChallenge& hero, int& level, int addEff, int reduceEff);
};
