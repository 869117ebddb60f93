#pragma once
// The coin counter of the normal mode (item "2").
#include "modes/shared/ItemCounters.h"

class CustomItemCoin : public CustomItemCoinCounter {
  public:
    static constexpr const char* URL = "ui://game/CustomItemCoin";
    CustomItemCoin() : CustomItemCoinCounter({URL, "2"}) {}
};
