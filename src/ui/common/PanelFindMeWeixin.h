/*
 * Binds one layout's close node, two icons and picture to members; this class sets none of their
 * content.
 */
#pragma once
// Layout-only channel panel: where to find the game again, with two icons.
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "ui/base/ExportNode.h"
#include "ui/base/PanelBase.h"

class PanelFindMeWeixin : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://channel/PanelFindMeWeixin"; }
    std::string PANEL_NAME() const override { return "找到我微信"; }
    void getExportNodeNames() override {
        using P = PanelFindMeWeixin;
        // exportField takes a member and a node name but no handler, so this entry only fills the
        // pointer.
        bindExports(*this, *this, "CC_", {exportField(&P::buttonClose, "buttonClose")});
        bindExports(*this, *this, "cc_",
                    {exportField(&P::game_icon1, "game_icon1"), exportField(&P::game_icon2, "game_icon2"),
                     exportField(&P::image, "image")});
    }

    engine::ui::Image* buttonClose = nullptr;
    engine::ui::Loader* game_icon1 = nullptr;
    engine::ui::Loader* game_icon2 = nullptr;
    engine::ui::Loader* image = nullptr;
};
