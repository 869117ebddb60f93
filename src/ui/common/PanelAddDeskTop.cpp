/*
 * Reports that it was shown through the static onAlerted, then waits for one of two buttons, both
 * of which close it.
 */
#include "ui/common/PanelAddDeskTop.h"

#include "engine/ui/Button.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"
#include "ui/base/PANEL_LAYER.h"

PanelAddDeskTop::PanelAddDeskTop() {
    panelLayer = PANEL_LAYER::UI_TOP;
    bOpenAndCloseAnim = true;
}

void PanelAddDeskTop::getExportNodeNames() {
    using P = PanelAddDeskTop;
    bindExports(*this, *this, "CC_",
                {exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose),
                 exportButton(&P::buttonGo, "buttonGo", &P::on_click_buttonGo)});
}

void PanelAddDeskTop::onLoaded() {
    if (onAlerted) onAlerted();
}

void PanelAddDeskTop::on_click_buttonGo() {
    // No result is looked at: the panel closes straight after the request.
    mgrSdk::installShortcut("");
    close();
}

void PanelAddDeskTop::on_click_buttonClose() { close(); }
