/*
 * Binds an image and two loaders from its layout and adds no behaviour of its own.
 */
#pragma once
// Layout-only channel panel: the add-to-desktop guide picture with the game's icon.
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "ui/base/ExportNode.h"
#include "ui/base/PanelBase.h"

class PanelAddToDesktopDouyin : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://channel/PanelAddToDesktopDouyin"; }
    std::string PANEL_NAME() const override { return "添加到桌面抖音"; }
    void getExportNodeNames() override {
        using P = PanelAddToDesktopDouyin;
        // bindExports takes one prefix per call, and this layout uses two: CC_ for buttonClose,
        // cc_ for the other nodes.
        bindExports(*this, *this, "CC_", {exportField(&P::buttonClose, "buttonClose")});
        bindExports(*this, *this, "cc_",
                    {exportField(&P::game_icon, "game_icon"), exportField(&P::image, "image")});
    }

    engine::ui::Image* buttonClose = nullptr;
    engine::ui::Loader* game_icon = nullptr;
    engine::ui::Loader* image = nullptr;
};
