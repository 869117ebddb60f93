#pragma once
// The role-level pad: levelPoint role points and the power of the level reached.
#include "modes/challenge/gates/ChallengeGate.h"

class GameRoleLevelChallenge : public GatePropChallenge {
  public:
    int levelPoint = 1;

  protected:
    void act(GamePlayerChallenge& hero) override;
};
