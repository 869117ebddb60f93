/*
 * Shows the held amount of item "3", or an infinity sign while energy is infinite, refreshed by
 * item changes and by a one-second timer.
 */
#include "modes/normal/CustomItemEnergy.h"

#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/services/mgrAdv.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"

void CustomItemEnergy::getExportNodeNames() {
    bindCounter("CC_");
    nodeAdIcon = getChild("CC_nodeAdIcon");
}

void CustomItemEnergy::onCreate() {
    fillData(-1);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) {
        if (NormalRun::isItemChange(e, "3")) fillData(-1);
    });
    refresh_ = Timer::callLoop(
        1.0f, [this] { fillData(-1); }, this);
}

void CustomItemEnergy::fillData(int value) {
    writeLabel(value < 0 ? NormalRun::itemAmount("3") : value);
    // Comes after writeLabel so that the sign replaces the number.
    if (mgrGame::bEnergyInfinite && labelNum) labelNum->setText("∞");
}

void CustomItemEnergy::setAdIconShow(bool bShow) {
    if (!nodeAdIcon) return;
    nodeAdIcon->setVisible(bShow);
    // Counted on each call that shows the icon, even if it was visible already.
    if (bShow) mgrAdv::statisVideoShow("free_energy");
}

void CustomItemEnergy::dispose() {
    // The timer's callback uses this counter, so it is stopped before the rest is torn down.
    if (refresh_) refresh_->stop();
    refresh_.reset();
    CustomItemCounter::dispose();
}
