#pragma once
// The drag pad of a challenge run: the shared SteerPad steering the challenge hero it targets.
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/shared/SteerPad.h"

class MoveControllerChallenge : public HeroSteerPad<GamePlayerChallenge> {};
