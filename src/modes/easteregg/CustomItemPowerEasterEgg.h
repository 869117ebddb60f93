#pragma once
// The power counter of a bonus stage on the challenge main screen: "威力:{0}", fed by the hero's power
// event (a fly-in of 3 to 5 power icons from the hit, then the number rolls). It is a CustomItemCounter.
#include <any>

#include "modes/shared/CustomItemCounter.h"

class CustomItemPowerEasterEgg : public CustomItemCounter {
  public:
    static constexpr const char* URL = "ui://challengeMain/CustomItemPowerEasterEgg";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData(int value) override;
    // The hero's power event as the host feeds it: the number at once, or the fly-in from the hit.
    void feed(const std::any& powerEvent);

  protected:
    FlyIn flyIn() const override;
    std::string format(int value) const override;
};
