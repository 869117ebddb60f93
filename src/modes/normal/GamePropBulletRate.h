#pragma once
// Fire-rate gate: blue raises the rate level, red lowers it (unless the stove defence blocks it).
#include <string>

#include "modes/normal/GatePropBase.h"

class GamePropBulletRate : public GatePropBase {
  public:
    bool bAdd = true;
    std::string skillName;

  protected:
    void act(GamePlayer& hero) override;
};
