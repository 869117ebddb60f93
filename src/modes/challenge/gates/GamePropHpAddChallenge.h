#pragma once
// The hit-point gate: deltaHp more hit points.
#include "modes/challenge/gates/ChallengeGate.h"

class GamePropHpAddChallenge : public GatePropChallenge {
  public:
    int deltaHp = 0;

  protected:
    void act(GamePlayerChallenge& hero) override;
};
