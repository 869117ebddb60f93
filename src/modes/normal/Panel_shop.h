#pragma once
// An unused shop screen: the layout only.
#include "ui/base/PanelBase.h"

class Panel_shop : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://main/Panel_shop"; }
    std::string PANEL_NAME() const override { return "Panel_shop"; }
};
