#pragma once
// The drag pad of a challenge run: the shared SteerPad steering the challenge hero it targets.
#include "modes/shared/SteerPad.h"

class MoveControllerChallenge : public SteerPad {
  public:
    MoveControllerChallenge();
};
