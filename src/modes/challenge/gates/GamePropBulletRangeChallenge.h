#pragma once
// The range gate: the hero's range level one up or down.
#include "modes/challenge/gates/GamePropLevelChallenge.h"

class GamePropBulletRangeChallenge : public GamePropLevelChallenge {
  protected:
    void act(GamePlayerChallenge& hero) override { levelGate(hero, hero.bulletRangeLevel, 3, 2); }
};
