#pragma once
// The energy counter (item "3"), "∞" while energy is unlimited; refreshed every second.
#include <memory>

#include "modes/normal/CustomItemCounter.h"

class Timer;

class CustomItemEnergy : public CustomItemCounter {
  public:
    static constexpr const char* URL = "ui://game/CustomItemEnergy";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData(int value) override;
    void setAdIconShow(bool bShow);
    void dispose() override;

    engine::ui::Node* nodeAdIcon = nullptr;

  protected:
    FlyIn flyIn() const override { return {}; }

  private:
    std::shared_ptr<Timer> refresh_;
};
