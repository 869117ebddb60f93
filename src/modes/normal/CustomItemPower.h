#pragma once
// The bullet-power counter: "威力:{0}", the base power of the power level (item "10") when negative.
#include "modes/shared/CustomItemCounter.h"

class CustomItemPower : public CustomItemCounter {
  public:
    static constexpr const char* URL = "ui://game/CustomItemPower";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData(int value) override;

  protected:
    FlyIn flyIn() const override;
    std::string format(int value) const override;
};
