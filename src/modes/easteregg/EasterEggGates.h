#pragma once
// The five gates of a bonus stage: a new follower, more bullets (hero and followers, maybe a new
// bullet), range and fire-rate levels up or down, and level points with their power. Each acts once on
// the bonus hero through the shared gate base (culling, "Player" filter, the 0.5 s debounce) and hides.
#include <string>

#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/shared/GateProp.h"

using GatePropEasterEgg = GateProp<GamePlayerChallengeEasterEgg>;

class GamePropBaseBulletNumChallengeEasterEgg : public GatePropEasterEgg {
  public:
    int addNum = 1;
    int levelPoint = 1;
    int bulletId = 0;

  protected:
    void act(GamePlayerChallengeEasterEgg& hero) override;
};

class GamePropBulletNumChallengeEasterEgg : public GatePropEasterEgg {
  public:
    int addNum = 1;
    int bulletId = 0;

  protected:
    void act(GamePlayerChallengeEasterEgg& hero) override;
};

// Range and rate gates: one level up, or down unless the hero's defence blocks it once.
class GamePropLevelChallengeEasterEgg : public GatePropEasterEgg {
  public:
    std::string skillName;
    bool bAdd = true;

  protected:
    void levelGate(GamePlayerChallengeEasterEgg& hero, int& level, int addEff, int reduceEff);
};

class GamePropBulletRangeChallengeEasterEgg : public GamePropLevelChallengeEasterEgg {
  protected:
    void act(GamePlayerChallengeEasterEgg& hero) override { levelGate(hero, hero.bulletRangeLevel, 3, 2); }
};

class GamePropBulletRateChallengeEasterEgg : public GamePropLevelChallengeEasterEgg {
  protected:
    void act(GamePlayerChallengeEasterEgg& hero) override { levelGate(hero, hero.bulletRateLevel, 1, 1); }
};

class GameRoleLevelChallengeEasterEgg : public GatePropEasterEgg {
  public:
    int levelPoint = 1;

  protected:
    void act(GamePlayerChallengeEasterEgg& hero) override;
};
