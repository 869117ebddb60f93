/*
 * Keeps the normal mode's coin label at the held amount of item "2", following its change events,
 * and sets the look of the icons that fly in.
 */
#include "modes/normal/CustomItemCoin.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/ItemChangeEvent.h"
#include "framework/data/db.h"
#include "modes/normal/NormalRun.h"

void CustomItemCoin::getExportNodeNames() { bindCounter("CC_"); }

void CustomItemCoin::onCreate() {
    fillData(-1);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) {
        if (NormalRun::isItemChange(e, "2")) fillData(-1);
    });
}

// Any negative value means the held amount; 0 is a real value and is shown.
void CustomItemCoin::fillData(int value) { writeLabel(value < 0 ? NormalRun::itemAmount("2") : value); }

CustomItemCounter::FlyIn CustomItemCoin::flyIn() const {
    FlyIn f;
    auto* row = db::get_item_db("2");
    f.iconUrl = row ? row->icon : "ui://base/imagecoin";
    f.iconPulse = 0.6f;
    return f;
}
