/*
 * Keeps the coin and energy labels in step with the stored item amounts. Both fill at creation and
 * on a change event of their item; a negative value means "read the stored amount", others are
 * written as given. The energy counter also refills on a timer that dispose() stops.
 */
#include "modes/shared/ItemCounters.h"

#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/services/mgrAdv.h"

void CustomItemCoinCounter::onCreate() {
    fillData(-1);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) {
        if (isItemChange(e, params_.itemId)) fillData(-1);
    });
}

void CustomItemCoinCounter::fillData(int value) { writeLabel(value < 0 ? itemAmount(params_.itemId) : value); }

CustomItemCounter::FlyIn CustomItemCoinCounter::flyIn() const {
    FlyIn f;
    auto* row = db::get_item_db(params_.itemId);
    f.iconUrl = row && !row->icon.empty() ? row->icon : params_.fallbackIcon;
    f.iconPulse = params_.iconPulse;
    return f;
}

void CustomItemEnergyCounter::getExportNodeNames() {
    bindCounter("CC_");
    nodeAdIcon = getChild("CC_nodeAdIcon");
}

void CustomItemEnergyCounter::onCreate() {
    fillData(-1);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) {
        if (isItemChange(e, params_.itemId)) fillData(-1);
    });
    refresh_ = Timer::callLoop(
        1.0f, [this] { fillData(-1); }, this);
}

void CustomItemEnergyCounter::fillData(int value) {
    writeLabel(value < 0 ? itemAmount(params_.itemId) : value);
    // Comes after the number so that it replaces it. The flag is read at each fill, so a switch
    // shows by the next timer tick.
    if (params_.unlimited && *params_.unlimited && labelNum) labelNum->setText("∞");
}

void CustomItemEnergyCounter::setAdIconShow(bool bShow) {
    if (!nodeAdIcon) return;
    nodeAdIcon->setVisible(bShow);
    // Each call with true reports again, even if the marker is already visible.
    if (bShow) mgrAdv::statisVideoShow(params_.adPoint);
}

// The timer stops before the base class disposes, so no tick fills a counter being taken down.
void CustomItemEnergyCounter::dispose() {
    if (refresh_) refresh_->stop();
    refresh_.reset();
    CustomItemCounter::dispose();
}
