/*
 * Shows the bullet power through the shared counter. A negative value passed to fillData stands
 * for the current base power, which is how creation and a change of item "10" both refresh the
 * label.
 */
#include "modes/normal/CustomItemPower.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/db.h"
#include "modes/normal/NormalRun.h"

void CustomItemPower::getExportNodeNames() { bindCounter("CC_"); }

void CustomItemPower::onCreate() {
    fillData(-1);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) {
        if (NormalRun::isItemChange(e, "10")) fillData(-1);
    });
}

void CustomItemPower::fillData(int value) { writeLabel(value < 0 ? NormalRun::basePower() : value); }

std::string CustomItemPower::format(int value) const { return "威力:" + std::to_string(value); }

CustomItemCounter::FlyIn CustomItemPower::flyIn() const { return powerFlyIn(); }
