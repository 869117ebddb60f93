#pragma once
// A group of magic hats: the first hat shot empty opens as a chest of coins, the others vanish.
#include <vector>

#include "engine/scene/Component.h"

class GamePropMagicHat;

class GamePropMagicHatGroup : public engine::Component {
  public:
    std::vector<engine::WeakRef<GamePropMagicHat>> listHat;
    std::vector<int> listAddCoin;
    int initHp = 10;
    bool bOpened = false;

    void start() override;
    bool canHit() const;
    void tryOpenHat(int hatIdx);
};
