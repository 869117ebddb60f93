#pragma once
// The drag pad of a normal stage: horizontal drags anywhere on the screen become sideways targets for
// the hero, relative to where the hero stood when the press began. The pad itself is never shown.
// The pad is the shared SteerPad; here it steers the GamePlayer it targets, through that hero's camera.
#include "modes/shared/SteerPad.h"

class MoveController : public SteerPad {
  public:
    MoveController();
};
