/*
 * Runs the coin offer: the context sets amount and callback, a matching advertisement success pays
 * the coins, and both that path and the close button end in doClose. The callback therefore runs
 * whether or not the player took the gift.
 */
#include "modes/normal/PanelAdGetCoin.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/mItem.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "ui/base/ExportNode.h"

// Nodes are bound under two prefixes that differ only in case, "cc_" and "CC_".
void PanelAdGetCoin::getExportNodeNames() {
    bindExports(*this, *this, "cc_",
                {exportField(&PanelAdGetCoin::labelAmount, "labelAmount"),
                 exportButton(&PanelAdGetCoin::buttonAd, "buttonAd", &PanelAdGetCoin::on_click_buttonAd)});
    bindExports(
        *this, *this, "CC_",
        {exportButton(&PanelAdGetCoin::buttonClose, "buttonClose", &PanelAdGetCoin::on_click_buttonClose)});
}

void PanelAdGetCoin::onLoaded() {
    // Without a context the amount stays 0 and there is no callback.
    if (const auto* c = eventData<PanelAdGetCoinContext>(context)) {
        coinAmount = c->coinAmount;
        takeCallback(c->cb);
    }
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        // The success event is shared by other advertisements, so those with a different name are
        // ignored.
        if (!u || u->advName != advId) return;
        // Credited before doClose, so the opener's callback already sees the new balance.
        if (mItem::Inst) mItem::Inst->addItem("2", coinAmount, -1);
        doClose();
    });
    mgrAdv::statisVideoShow(advId);
    if (labelAmount) labelAmount->setText("(+" + std::to_string(coinAmount) + ")");
}

void PanelAdGetCoin::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    mgrAdv::dispatchAdv(advId);
}

void PanelAdGetCoin::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    GameStatistics::statisCommonEvent("73000", "0", "0");
    doClose();
}
