#pragma once
// Base of the debug panels: a dialog on the top layer, over every screen.
#include <string>

#include "ui/base/PanelBase.h"

class DebugBase : public PanelBase {
  public:
    DebugBase() { panelLayer = PANEL_LAYER::TOP; }
    std::string PANEL_NAME() const override { return "debugbase"; }
};
