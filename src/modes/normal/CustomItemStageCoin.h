#pragma once
// The coins of a run as a number, with a target number.
#include "modes/shared/CustomItemCounter.h"

class CustomItemStageCoin : public CustomItemCounter {
  public:
    static constexpr const char* URL = "ui://game/CustomItemStageCoin";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData(int value) override;
    void setEnemyScore(int enemyScore);
    engine::ui::Text* labelStageTarget = nullptr;

  protected:
    FlyIn flyIn() const override;
};
