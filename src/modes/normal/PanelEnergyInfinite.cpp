/*
 * Counts watched advertisements towards unlimited energy, for the normal mode or, with energyType
 * 1, the challenge. Opening picks the energy item, advertisement and callback; each matching
 * success then raises the counter and either grants a partial reward or switches unlimited energy
 * on. Progress lives outside the panel, behind the pointers from counters(), so it outlasts a
 * closed panel.
 */
#include "modes/normal/PanelEnergyInfinite.h"

#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Tools.h"
#include "framework/data/mAutoIncreaseItem.h"
#include "framework/data/mItem.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/EnergyInfinite.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

void PanelEnergyInfinite::getExportNodeNames() {
    bindExports(
        *this, *this, "CC_",
        {exportField(&PanelEnergyInfinite::labelCount, "labelCount"),
         exportField(&PanelEnergyInfinite::progressEnergy, "progressEnergy"),
         exportButton(&PanelEnergyInfinite::buttonAd, "buttonAd", &PanelEnergyInfinite::on_click_buttonAd),
         exportButton(&PanelEnergyInfinite::buttonClose, "buttonClose",
                      &PanelEnergyInfinite::on_click_buttonClose)});
}

// Returns pointers to the live values, so writes through them change the mode's own state. Type 1
// falls back to the normal counters when no challenge set is available.
const EnergyInfiniteCounters& PanelEnergyInfinite::counters() const {
    static EnergyInfiniteCounters normal{&mgrGame::energyInfiniteAdLookedCount, &mgrGame::bEnergyInfinite,
                                         &mgrGame::lastEnergyInfiniteTime, [] { mgrGame::saveRecord(); }};
    if (energyType == 1)
        if (const EnergyInfiniteCounters* c = EnergyInfinite::counters(1)) return *c;
    return normal;
}

void PanelEnergyInfinite::onLoaded() {
    if (const auto* c = eventData<PanelEnergyInfiniteContext>(context)) {
        energyType = c->energyType;
        // The item and the advertisement change together; other types keep the members' initial
        // values.
        if (c->energyType == 1) {
            energyId = "5";
            advId = "infinite_energy_challenge";
        }
        takeCallback(c->cb);
    }
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (u && u->advName == advId) onAdvSuccess();
    });
    fillAd();
}

void PanelEnergyInfinite::fillAd() {
    int looked = *counters().lookedCount;
    int count = mgrGame::getEnergyInfiniteRixaCount();
    if (labelCount) labelCount->setText("(" + std::to_string(looked) + "/" + std::to_string(count) + ")");
    // The cast prevents integer division: 1 of 4 gives 25 rather than 0. A count of 0 or less
    // shows an empty bar instead of dividing.
    if (progressEnergy)
        progressEnergy->setValue(count > 0 ? static_cast<double>(looked) / count * 100.0 : 0.0);
    // The offer is counted as shown only while the advertisement is available.
    if (mgrAdv::checkActive(advId, false)) mgrAdv::statisVideoShow(advId);
}

void PanelEnergyInfinite::onAdvSuccess() {
    int count = mgrGame::getEnergyInfiniteRixaCount();
    // A remote count of 0 or less is no offer: it never makes energy unlimited by itself.
    if (count <= 0) return;
    const EnergyInfiniteCounters& c = counters();
    // Raised before the comparison, so the advertisement just watched counts. With a count of 3,
    // the first grants 8, the second 16 and the third unlimited energy; with a count of 1 the
    // first one is enough.
    int looked = ++*c.lookedCount;
    if (looked < count) {
        mgrAlert::alertText("离无限体力更近了一步");
        fillAd();
        // From the third advertisement on, a step short of the goal brings progress but no energy.
        int grant = looked == 1 ? 8 : looked == 2 ? 16 : 0;
        if (grant > 0 && mItem::Inst) mItem::Inst->addItem(energyId, grant, 3);
        return;
    }
    *c.infinite = true;
    *c.lastTime = Tools::nowSecond();
    if (c.save) c.save();
    *c.lookedCount = 0;
    runCallback();
    close();
    mgrAlert::alertText("恭喜获得无限体力");
    if (mItem::Inst) {
        int have = mItem::Inst->getItemAmount(energyId);
        int max = mAutoIncreaseItem::getMaxCount(energyId);
        // Fills up to the maximum only: 12 of 30 adds 18, while an amount at or above the maximum
        // is left alone.
        if (have < max) mItem::Inst->addItem(energyId, max - have, 3);
    }
    // Sent last, so listeners find the flag set and the energy already topped up.
    KVEventDispatcher::DispatchEventImm(MSG::ENERGY_INFINITE, std::any());
}

void PanelEnergyInfinite::on_click_buttonAd() { mgrAdv::dispatchAdv(advId); }

// Leaving without watching still runs the opener's callback through doClose.
void PanelEnergyInfinite::on_click_buttonClose() {
    GameStatistics::statisCommonEvent("71000", "0", "0");
    doClose();
}
