/*
 * Forwards the coins from the panel's context through GAME_NEXT and closes; further clicks are
 * logged but send nothing.
 */
#include "modes/normal/PanelGetLeiFu.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "ui/base/ExportNode.h"

void PanelGetLeiFu::getExportNodeNames() {
    bindExports(
        *this, *this, "CC_",
        {exportButton(&PanelGetLeiFu::buttonClose, "buttonClose", &PanelGetLeiFu::on_click_buttonClose)});
}

void PanelGetLeiFu::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    if (bEnded) return;
    // Set before the dispatch, so a click raised while listeners run can't credit the coins twice.
    bEnded = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_NEXT, eventValue<int>(context, 0));
    close();
}
