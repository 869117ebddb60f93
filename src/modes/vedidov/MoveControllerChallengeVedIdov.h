#pragma once
// The arena's drag pad: the shared SteerPad, each drag event steering the arena hero by its own
// horizontal pixel delta (the hero scales and bounds it).
#include "modes/shared/SteerPad.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

class MoveControllerChallengeVedIdov : public HeroSteerPad<GamePlayerChallengeVedIdov> {
  public:
    MoveControllerChallengeVedIdov() {
        logStart = true;
        stepOf = [](const Drag& d) { return d.pixelDelta.x; };
    }
};
