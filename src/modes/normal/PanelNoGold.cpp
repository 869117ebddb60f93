/*
 * Builds a dialog on the UI_TOP layer with two buttons and a listener for ADV_SHOW_SUC whose
 * handler is empty, so a finished advertisement changes nothing here.
 */
#include "modes/normal/PanelNoGold.h"

#include "engine/ui/Button.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "ui/base/ExportNode.h"

PanelNoGold::PanelNoGold() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI_TOP;
}

void PanelNoGold::Dispose() {
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}

void PanelNoGold::getExportNodeNames() {
    // The prefix is lower-case, unlike the CC_ of the win and lose panels.
    bindExports(
        *this, *this, "cc_",
        {exportButton(&PanelNoGold::btn_receive, "btn_receive", &PanelNoGold::on_click_btn_receive),
         exportButton(&PanelNoGold::button_close, "button_close", &PanelNoGold::on_click_button_close)});
}

void PanelNoGold::onLoaded() {
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [](const std::any&) {});
}
