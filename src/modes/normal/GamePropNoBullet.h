#pragma once
// The no-bullet prop: passed by the hero, no one fires for the rest of the stage (unless super gun).
#include "modes/normal/GatePropBase.h"

class GamePropNoBullet : public GatePropBase {
  protected:
    bool debounced() const override { return false; }
    void act(GamePlayer& hero) override;
};
