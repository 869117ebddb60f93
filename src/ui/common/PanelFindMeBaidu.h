/*
 * Names a layout resource and binds two of its nodes into members, with no handler or state of its
 * own.
 */
#pragma once
// Layout-only channel panel: where to find the game again, as a picture.
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "ui/base/ExportNode.h"
#include "ui/base/PanelBase.h"

class PanelFindMeBaidu : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://channel/PanelFindMeBaidu"; }
    std::string PANEL_NAME() const override { return "找到我百度"; }
    void getExportNodeNames() override {
        using P = PanelFindMeBaidu;
        // Each call covers one prefix, so the "CC_" close node and the "cc_" picture need separate
        // calls.
        bindExports(*this, *this, "CC_", {exportField(&P::buttonClose, "buttonClose")});
        bindExports(*this, *this, "cc_", {exportField(&P::image, "image")});
    }

    engine::ui::Image* buttonClose = nullptr;
    engine::ui::Loader* image = nullptr;
};
