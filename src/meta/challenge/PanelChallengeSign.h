#pragma once
// The seven-day sign-in screen and the stage reward screen: one reward row per table row, in
// ascending id order, refilled whenever a state changes.
#include <string>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class List;
}  // namespace engine::ui

class PanelChallengeSign : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeSign/PanelChallengeSign"; }
    std::string PANEL_NAME() const override { return "挑战模式签到界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void fillData();
    void on_click_buttonClose();

    std::vector<int> signIds;
    engine::ui::List* listSign = nullptr;
    engine::ui::Button* buttonClose = nullptr;
};

class PanelChallengeStageReward : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeStageReward/PanelChallengeStageReward"; }
    std::string PANEL_NAME() const override { return "挑战模式通关奖励界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void fillData();
    void on_click_buttonClose();

    std::vector<int> stageIds;
    engine::ui::List* listReward = nullptr;
    engine::ui::Button* buttonClose = nullptr;
};
