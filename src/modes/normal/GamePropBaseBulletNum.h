#pragma once
// Level-point gate: role-level points, and a follower when it names one.
#include "modes/normal/GatePropBase.h"

class GamePropBaseBulletNum : public GatePropBase {
  public:
    int levelPoint = 1;
    int bulletId = 0;

  protected:
    void act(GamePlayer& hero) override;
};
