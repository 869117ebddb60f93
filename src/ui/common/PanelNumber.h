#pragma once
// Layout-only panel; its hit handler takes a score bar from the pool and nothing registers it.
#include <any>

#include "ui/base/PanelBase.h"
#include "ui/common/CustomScoreBar.h"

class PanelNumber : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://main/PanelNumber"; }
    std::string PANEL_NAME() const override { return "PanelNumber"; }
    void getExportNodeNames() override {}
    void onMsgGameHit(const std::any&) { CustomScoreBar::take(); }
};
