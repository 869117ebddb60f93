#pragma once
// The energy counter of the normal mode (item "3", unlimited while mgrGame says so).
#include "modes/normal/mgrGame.h"
#include "modes/shared/ItemCounters.h"

class CustomItemEnergy : public CustomItemEnergyCounter {
  public:
    static constexpr const char* URL = "ui://game/CustomItemEnergy";
    CustomItemEnergy() : CustomItemEnergyCounter({URL, "3", "free_energy", &mgrGame::bEnergyInfinite}) {}
};
