#pragma once
// The coin counter (item "2"); follows "ITEM_CHANGE" of coins and ends its fly-in on the stored amount.
#include "modes/normal/CustomItemCounter.h"

class CustomItemCoin : public CustomItemCounter {
  public:
    static constexpr const char* URL = "ui://game/CustomItemCoin";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData(int value) override;

  protected:
    FlyIn flyIn() const override;
    void afterRoll() override { fillData(-1); }
};
