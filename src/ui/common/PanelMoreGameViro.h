/*
 * Binds two layout nodes and adds no behaviour of its own: button_close is an Image bound without
 * a click handler, and this class puts nothing into list.
 */
#pragma once
// Layout-only channel panel: a list of more games.
#include "engine/ui/Image.h"
#include "engine/ui/List.h"
#include "ui/base/ExportNode.h"
#include "ui/base/PanelBase.h"

class PanelMoreGameViro : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://channel/PanelMoreGameViro"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override {
        using P = PanelMoreGameViro;
        bindExports(*this, *this, "cc_",
                    {exportField(&P::button_close, "button_close"), exportField(&P::list, "list")});
    }

    engine::ui::Image* button_close = nullptr;
    engine::ui::List* list = nullptr;
};
