/*
 * Opens on the UI_TOP layer with animation and fills one label when loaded.
 */
#include "ui/common/PanelAgeTip.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"

PanelAgeTip::PanelAgeTip() {
    panelLayer = PANEL_LAYER::UI_TOP;
    bOpenAndCloseAnim = true;
}

void PanelAgeTip::getExportNodeNames() {
    bindExports(*this, *this, "CC_",
                {exportField(&PanelAgeTip::labelTip, "labelTip"),
                 exportButton(&PanelAgeTip::buttonClose, "buttonClose", &PanelAgeTip::on_click_buttonClose)});
}

void PanelAgeTip::onLoaded() {
    const auto& info = mgrSdk::baseChannelInfo;
    // The channel's own text wins, even if it is empty; the text from rixa_db is used only when
    // there is no channel info.
    if (labelTip) labelTip->setText(info ? info->ageLevelInfo : db::rixa_db::ageLevelInfo);
}
