/*
 * Turns resource-loading events into a progress display and ends the loading phase once. onLoaded
 * subscribes first and then sets the starting state of the nodes. Progress events go to
 * onProgress, and the end event goes to onLoadEnd, which either finishes at once or waits for a
 * tap. Both routes meet in finish(), guarded by closeSent_.
 */
#include "ui/common/PanelLoading.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"
#include "ui/base/ToolsUI.h"
#include "ui/common/PanelAgeTip.h"

PanelLoading::PanelLoading() { bShowMask = false; }

void PanelLoading::getExportNodeNames() {
    bindExports(
        *this, *this, "CC_",
        {exportField(&PanelLoading::loaderLogo1, "loaderLogo1"),
         exportField(&PanelLoading::loaderLogo2, "loaderLogo2"),
         exportField(&PanelLoading::labelProgress, "labelProgress"),
         exportField(&PanelLoading::labelClickTip, "labelClickTip"),
         exportField(&PanelLoading::labelLicenseInfo, "labelLicenseInfo"),
         exportField(&PanelLoading::progressBardLoading, "progressBardLoading"),
         exportButton(&PanelLoading::buttonAgeTip, "buttonAgeTip", &PanelLoading::on_click_buttonAgeTip)});
}

void PanelLoading::onLoaded() {
    // -1 is the fallback for a payload without an int; onLoadEnd then drops it unless the context
    // holds -1 too.
    KVEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, this,
                                     [this](const std::any& e) { onLoadEnd(eventValue<int>(e, -1)); });
    KVEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_PROGRESS, this,
                                     [this](const std::any& e) { onProgress(eventValue<float>(e, 0)); });
    if (progressBardLoading) progressBardLoading->setValue(0);
    if (labelProgress) labelProgress->setText("0%");
    const auto& info = mgrSdk::baseChannelInfo;
    // Channel information may be absent, in which case the table's setting decides about the age
    // note.
    bool showAge = info ? info->isShowAgeLevelInfo : db::rixa_db::isShowAgeLevelInfo;
    if (buttonAgeTip) buttonAgeTip->setVisible(showAge);
    if (labelLicenseInfo) {
        // The licence has no such table fallback: without channel information the label is hidden
        // and emptied.
        bool showLicence = info && info->isShowLicenceInfo;
        labelLicenseInfo->setVisible(showLicence);
        labelLicenseInfo->setText(showLicence ? info->licenceInfo : "");
    }
    showChannelLogo(loaderLogo1, loaderLogo2);
    if (labelClickTip) labelClickTip->setVisible(false);
    GameStatistics::statisCommonEvent("20000", "0", "0");
}

void PanelLoading::showChannelLogo(engine::ui::Loader* logo1, engine::ui::Loader* logo2) {
    const auto& info = mgrSdk::baseChannelInfo;
    engine::ui::Loader* shown = info && info->gameName == "Tarnwick" ? logo2 : logo1;
    // Only the chosen logo is switched on; the other keeps the visibility its layout gives it.
    if (shown) shown->setVisible(true);
}

std::string PanelLoading::progressText(float p) {
    // The small addend makes up for float rounding before the floor: 0.29f times 100 is about
    // 28.9999992, which would show as 28%, but with 1e-6 added it shows as 29%.
    int pct = static_cast<int>(std::floor(static_cast<double>(p) * 100.0 + 1e-6));
    return std::to_string(pct) + "%";
}

void PanelLoading::onProgress(float p) {
    // p is a fraction while the bar is fed on a scale of 100, so 0.5 sets 50.
    if (progressBardLoading) progressBardLoading->setValue(p * 100.0);
    if (labelProgress) labelProgress->setText(progressText(p));
}

void PanelLoading::onLoadEnd(int id) {
    const int* mine = eventData<int>(context);
    // Ends of other scene openings are ignored; a panel without an int context never finishes
    // through here.
    if (!mine || *mine != id) return;
    // Uses the visibility that onLoaded decided, so the age note stays readable until the player
    // taps.
    if (buttonAgeTip && buttonAgeTip->visible()) {
        if (labelClickTip) labelClickTip->setVisible(true);
        if (resNode) {
            ToolsUI::registerTouch(resNode, [this](KVTouchEventContext& t) {
                if (t.bClick) finish();
            });
        }
        return;
    }
    finish();
}

void PanelLoading::finish() {
    if (closeSent_) return;
    // Set before the dispatch, so repeated taps, or a listener that leads back here, cannot send
    // the message twice.
    closeSent_ = true;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::WAIT_LOADING_CLOSE);
    close(false);
}

void PanelLoading::on_click_buttonAgeTip() { Director::openPanel<PanelAgeTip>(); }
