/*
 * Ties one layout to three members; getExportNodeNames fills them, and the press bound there is
 * the only input this class handles.
 */
#pragma once
// Layout-only channel panel: where to find the game again, with its icon; the close button closes it.
#include "engine/ui/Loader.h"
#include "ui/base/ExportNode.h"
#include "ui/base/PanelBase.h"

class PanelFindMeDouyin : public PanelBase {
  public:
    // The flag is set at construction so that it is in place before the panel is opened.
    PanelFindMeDouyin() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://channel/PanelFindMeDouyin"; }
    std::string PANEL_NAME() const override { return "抖音界面"; }
    void getExportNodeNames() override {
        using P = PanelFindMeDouyin;
        bindExports(*this, *this, "CC_",
                    {exportScale(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
        bindExports(*this, *this, "cc_",
                    {exportField(&P::game_icon, "game_icon"), exportField(&P::image, "image")});
    }
    void on_click_buttonClose() { close(false); }

    ScaleButton* buttonClose = nullptr;
    engine::ui::Loader* game_icon = nullptr;
    engine::ui::Loader* image = nullptr;
};
