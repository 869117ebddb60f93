#pragma once
// Bullet-count gate: more bullets per volley for the hero and each follower; may switch the bullet.
#include "modes/normal/GatePropBase.h"

class GamePropBulletNum : public GatePropBase {
  public:
    int addNum = 1;
    int bulletId = 0;

  protected:
    void act(GamePlayer& hero) override;
};
