#pragma once
// The coin pad: addCoin coins, every time the hero crosses it.
#include "modes/challenge/gates/ChallengeGate.h"

class GamePropCoinChallenge : public GatePropChallenge {
  public:
    int addCoin = 0;

  protected:
    bool debounced() const override { return false; }
    void act(GamePlayerChallenge& hero) override;
};
