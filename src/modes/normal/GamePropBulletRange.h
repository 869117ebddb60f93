#pragma once
// Range gate: blue raises the range level, red lowers it (unless the stove defence blocks it).
#include <string>

#include "modes/normal/GatePropBase.h"

class GamePropBulletRange : public GatePropBase {
  public:
    bool bAdd = true;
    std::string skillName;

  protected:
    void act(GamePlayer& hero) override;
};
