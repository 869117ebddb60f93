#pragma once
// The fire-rate gate: the hero's rate level one up or down.
#include "modes/challenge/gates/GamePropLevelChallenge.h"

class GamePropBulletRateChallenge : public GamePropLevelChallenge {
  protected:
    void act(GamePlayerChallenge& hero) override { levelGate(hero, hero.bulletRateLevel, 1, 1); }
};
