#pragma once
// Layout-only channel panel: a strip of more games.
#include "ui/base/PanelBase.h"

class PanelMoreGameViroDown : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://channel/PanelMoreGameViroDown"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override {}
};
