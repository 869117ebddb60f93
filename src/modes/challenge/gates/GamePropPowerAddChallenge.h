#pragma once
// The power gate: one item "12".
#include "modes/challenge/gates/ChallengeGate.h"

class GamePropPowerAddChallenge : public GatePropChallenge {
  protected:
    void act(GamePlayerChallenge& hero) override;
};
