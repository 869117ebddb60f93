#pragma once
// Coin pad: coins of the run; not part of the gate debounce.
#include "modes/normal/GatePropBase.h"

class GamePropCoin : public GatePropBase {
  public:
    int addCoin = 0;

  protected:
    bool debounced() const override { return false; }
    void act(GamePlayer& hero) override;
};
