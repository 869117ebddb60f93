#pragma once
// What every gate, pad and door of a normal stage shares: the shared GateProp (culling state, the
// hero-only contact filter, the gate debounce) on the normal hero, and the normal level gate.
#include <string>

#include "modes/normal/GamePlayer.h"
#include "modes/shared/GateProp.h"

class GatePropBase : public GateProp<GamePlayer> {
  protected:
    // Blue or red level gate: raises or lowers a level, red gates count towards the underworld.
    void levelGate(GamePlayer& hero, int& level, bool bAdd, int addEff, int reduceEff,
                   const std::string& skillName);
};
