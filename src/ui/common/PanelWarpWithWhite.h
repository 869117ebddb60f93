/*
 * Names a layout and binds none of its nodes, so it adds no behaviour of its own.
 */
#pragma once
// Layout-only panel: a white cover.
#include "ui/base/PanelBase.h"

class PanelWarpWithWhite : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://base/PanelWarpWithWhite"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override {}
};
