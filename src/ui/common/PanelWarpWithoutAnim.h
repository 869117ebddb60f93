#pragma once
// Layout-only panel: a plain cover without animation.
#include "ui/base/PanelBase.h"

class PanelWarpWithoutAnim : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://base/PanelWarpWithoutAnim"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override {}
};
