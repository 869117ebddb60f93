#pragma once
// One of the two way gates that roll toward the arena hero at the start of a run: the right way or the
// demon way. The gate the hero passes (within its door cool-down) decides the way for the run.
#include "modes/shared/GateProp.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

class GamePropVedIdovSelectWayChallenge : public GateProp<GamePlayerChallengeVedIdov> {
  public:
    bool bRightWay = false;
    bool bWrongWay = false;

  protected:
    void act(GamePlayerChallengeVedIdov& hero) override;
};
