#pragma once
// An unused start-of-run reward screen: the layout only.
#include "ui/base/PanelBase.h"

class PanelStartReward : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://game/PanelStartReward"; }
    std::string PANEL_NAME() const override { return "PanelStartReward"; }
};
