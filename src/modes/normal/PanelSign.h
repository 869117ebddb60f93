#pragma once
// An unused daily sign-in screen: the layout only.
#include "ui/base/PanelBase.h"

class PanelSign : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://sign/PanelSign"; }
    std::string PANEL_NAME() const override { return "签到"; }
};
