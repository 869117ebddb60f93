#pragma once
// The drag pad of a normal stage: horizontal drags anywhere on the screen become sideways targets for
// the hero, relative to where the hero stood when the press began. The pad itself is never shown.
// The pad is the shared SteerPad steering the GamePlayer it targets, through that hero's camera.
#include "modes/normal/GamePlayer.h"
#include "modes/shared/SteerPad.h"

class MoveController : public HeroSteerPad<GamePlayer> {};
