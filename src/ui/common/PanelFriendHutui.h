/*
 * Names a layout resource and binds none of its nodes, so the binding override is empty.
 */
#pragma once
// Layout-only channel panel: friends' games.
#include "ui/base/PanelBase.h"

class PanelFriendHutui : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://channel/PanelFriendHutui"; }
    std::string PANEL_NAME() const override { return "互推"; }
    void getExportNodeNames() override {}
};
