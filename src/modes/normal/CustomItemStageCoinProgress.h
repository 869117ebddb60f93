#pragma once
// The coins of a run as a share of the stage's limit; drains over the sword flight.
#include "modes/shared/CustomItemCounter.h"

namespace engine::ui {
class ProgressBar;
}

class CustomItemStageCoinProgress : public CustomItemCounter {
  public:
    static constexpr const char* URL = "ui://game/CustomItemStageCoinProgress";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    // Bar value = curNum / limitScore * 100, at most 100 (0 when the stage has no limit).
    void fillData(int curNum) override;
    void showChangeCoinEff(glm::vec3 from, int addNum, int allCoin);
    void resetValue();
    float value() const;

    engine::ui::ProgressBar* progressStageCoin = nullptr;

  protected:
    FlyIn flyIn() const override;
};
