#pragma once
// The gates and pads of a challenge road: attack, range, fire rate, coins, hit points, bullet power,
// role level and the golden-immortal gate of the right way. Each acts once on the challenge hero and
// hides; range and rate gates swap blue and red on the wrong way.
#include <string>

#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/shared/GateProp.h"

using GatePropChallenge = GateProp<GamePlayerChallenge>;

class GamePropAtkChallenge : public GatePropChallenge {
  public:
    bool bAdd = true;
    int deltaLevel = 1;
    std::string skillName;

  protected:
    void act(GamePlayerChallenge& hero) override;
};

// Range and rate gates: one level up or down, the meaning of the colour swapped on the wrong way.
class GamePropLevelChallenge : public GatePropChallenge {
  public:
    bool bAdd = true;
    std::string skillName;

  protected:
    void levelGate(GamePlayerChallenge& hero, int& level, int addEff, int reduceEff);
};

class GamePropBulletRangeChallenge : public GamePropLevelChallenge {
  protected:
    void act(GamePlayerChallenge& hero) override { levelGate(hero, hero.bulletRangeLevel, 3, 2); }
};

class GamePropBulletRateChallenge : public GamePropLevelChallenge {
  protected:
    void act(GamePlayerChallenge& hero) override { levelGate(hero, hero.bulletRateLevel, 1, 1); }
};

class GamePropCoinChallenge : public GatePropChallenge {
  public:
    int addCoin = 0;

  protected:
    bool debounced() const override { return false; }
    void act(GamePlayerChallenge& hero) override;
};

class GamePropHpAddChallenge : public GatePropChallenge {
  public:
    int deltaHp = 0;

  protected:
    void act(GamePlayerChallenge& hero) override;
};

class GamePropPowerAddChallenge : public GatePropChallenge {
  protected:
    void act(GamePlayerChallenge& hero) override;
};

class GameRoleLevelChallenge : public GatePropChallenge {
  public:
    int levelPoint = 1;

  protected:
    void act(GamePlayerChallenge& hero) override;
};

class GamePropJinXianChallenge : public GatePropChallenge {
  public:
    static constexpr const char* MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE = "MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE";
    int levelPoint = 1;

    // Shown only on the right way.
    void testUpdate(bool bVisible) override;

  protected:
    void act(GamePlayerChallenge& hero) override;
};
