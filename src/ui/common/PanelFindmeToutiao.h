/*
 * Connects one layout to its members and routes a press on the close node to close(); the icons
 * and the picture are bound but not changed by this class.
 */
#pragma once
// Layout-only channel panel: where to find the game again, with two icons; the close button closes it.
#include "engine/ui/Loader.h"
#include "ui/base/ExportNode.h"
#include "ui/base/PanelBase.h"

class PanelFindmeToutiao : public PanelBase {
  public:
    PanelFindmeToutiao() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://channel/PanelFindmeToutiao"; }
    std::string PANEL_NAME() const override { return "找到我头条"; }
    void getExportNodeNames() override {
        using P = PanelFindmeToutiao;
        // The handler is passed together with the member, so one entry sets up both the pointer
        // and its press; the plain fields below take no handler.
        bindExports(*this, *this, "CC_",
                    {exportScale(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
        bindExports(*this, *this, "cc_",
                    {exportField(&P::game_icon1, "game_icon1"), exportField(&P::game_icon2, "game_icon2"),
                     exportField(&P::image, "image")});
    }
    void on_click_buttonClose() { close(false); }

    ScaleButton* buttonClose = nullptr;
    engine::ui::Loader* game_icon1 = nullptr;
    engine::ui::Loader* game_icon2 = nullptr;
    engine::ui::Loader* image = nullptr;
};
