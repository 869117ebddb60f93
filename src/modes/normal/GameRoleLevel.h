#pragma once
// Role pad: role-level points and the power of the level reached.
#include "modes/normal/GatePropBase.h"

class GameRoleLevel : public GatePropBase {
  public:
    int levelPoint = 1;

  protected:
    void act(GamePlayer& hero) override;
};
